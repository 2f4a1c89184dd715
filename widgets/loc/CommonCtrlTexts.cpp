/*
 * Returns the built-in localization table as one UTF-8 XML raw string. The pointer refers to a
 * string literal, so it stays valid for the whole program. Key elements nest by their name
 * attribute. Each innermost key holds one language element per region code, written as
 * language:region in lower case: de:de, en:us, es:es, fr:fr, ja:jp and ko:kr. Text is taken
 * between the tags as written, so the Opacity label's surrounding spaces are part of its text.
 */
#include "widgets/loc/CommonCtrlTexts.h"

// The level tooltips T1 to T3 have empty texts in Spanish, French and Japanese, so that their
// lookups return the key; Korean has no texts for them.
const char* CommonCtrlLocalizationText()
{
    // The loc delimiter lets the text contain quotes and backslashes unescaped. The declaration
    // says UTF-8, so this source file must stay in UTF-8 or the accented, Japanese and Korean
    // texts change. The string ends with a line break after the closing localization tag. The
    // top-level groups are two tooltips, then ControlPoint, LevelsAndCurvesControl, Common,
    // Colour, ColourPicker, Loupe, Preview, ControlPointList, PreviewControlPanel and
    // DialogButtons. Adding a language means adding one language element to each innermost key.
    return R"loc(<?xml version="1.0" encoding="UTF-8"?>
<localization>
  <key name="oneTooltip">
    <language regioncode="de:de">Filteroberfläche maximieren</language>
    <language regioncode="en:us">Maximize filter interface</language>
    <language regioncode="es:es">Maximizar la interfaz del filtro</language>
    <language regioncode="fr:fr">Agrandir l'interface du filtre</language>
    <language regioncode="ja:jp">フィルターインターフェースを最大化</language>
    <language regioncode="ko:kr">필터 인터페이스 최대화</language>
  </key>
  <key name="nextTooltip">
    <language regioncode="de:de">Filteroberfläche verkleinern</language>
    <language regioncode="en:us">Reduce filter interface</language>
    <language regioncode="es:es">Reducir la interfaz del filtro</language>
    <language regioncode="fr:fr">Réduire l'interface du filtre</language>
    <language regioncode="ja:jp">フィルターインターフェースを縮小</language>
    <language regioncode="ko:kr">필터 인터페이스 축소</language>
  </key>
  <key name="ControlPoint">
    <key name="Opacity">
      <key name="Label">
        <language regioncode="de:de"> Deckkraft </language>
        <language regioncode="en:us"> Opacity </language>
        <language regioncode="es:es"> Opacidad </language>
        <language regioncode="fr:fr"> Opacité </language>
        <language regioncode="ja:jp"> 不透明度 </language>
        <language regioncode="ko:kr"> 불투명도 </language>
      </key>
    </key>
    <key name="Size">
      <key name="Label">
        <language regioncode="de:de">Größe</language>
        <language regioncode="en:us">Size</language>
        <language regioncode="es:es">Tamaño</language>
        <language regioncode="fr:fr">Taille</language>
        <language regioncode="ja:jp">サイズ</language>
        <language regioncode="ko:kr">크기</language>
      </key>
    </key>
    <key name="NoEffect">
      <key name="Label">
        <language regioncode="de:de">kein Effekt</language>
        <language regioncode="en:us">no effect</language>
        <language regioncode="es:es">sin efecto</language>
        <language regioncode="fr:fr">aucun effet</language>
        <language regioncode="ja:jp">効果なし</language>
        <language regioncode="ko:kr">효과 없음</language>
      </key>
    </key>
  </key>
  <key name="LevelsAndCurvesControl">
    <key name="Tooltip">
      <key name="OuterPoint">
        <language regioncode="de:de">T1</language>
        <language regioncode="en:us">T1</language>
        <language regioncode="es:es"></language>
        <language regioncode="fr:fr"></language>
        <language regioncode="ja:jp"></language>
      </key>
      <key name="Point">
        <language regioncode="de:de">T2</language>
        <language regioncode="en:us">T2</language>
        <language regioncode="es:es"></language>
        <language regioncode="fr:fr"></language>
        <language regioncode="ja:jp"></language>
      </key>
      <key name="CoordinateRect">
        <language regioncode="de:de">T3</language>
        <language regioncode="en:us">T3</language>
        <language regioncode="es:es"></language>
        <language regioncode="fr:fr"></language>
        <language regioncode="ja:jp"></language>
      </key>
      <key name="Levels_Low">
        <language regioncode="de:de">Tiefen anpassen.</language>
        <language regioncode="en:us">Adjust the shadows.</language>
        <language regioncode="es:es">Ajustar las sombras.</language>
        <language regioncode="fr:fr">Régler les ombres.</language>
        <language regioncode="ja:jp">シャドウを調整します。</language>
        <language regioncode="ko:kr">어두운 영역을 조정합니다.</language>
      </key>
      <key name="Levels_Mid">
        <language regioncode="de:de">Mitteltöne anpassen.</language>
        <language regioncode="en:us">Adjust the mid-tones.</language>
        <language regioncode="es:es">Ajustar los tonos medios.</language>
        <language regioncode="fr:fr">Régler les tons moyens.</language>
        <language regioncode="ja:jp">中間調を調整します。</language>
        <language regioncode="ko:kr">중간 영역을 조정합니다.</language>
      </key>
      <key name="Levels_High">
        <language regioncode="de:de">Lichter anpassen.</language>
        <language regioncode="en:us">Adjust the highlights.</language>
        <language regioncode="es:es">Ajustar las luces.</language>
        <language regioncode="fr:fr">Régler les hautes lumières.</language>
        <language regioncode="ja:jp">ハイライトを調整します。</language>
        <language regioncode="ko:kr">밝은 영역을 조정합니다.</language>
      </key>
    </key>
  </key>
  <key name="Common">
    <key name="MPixAbbrev">
      <language regioncode="de:de">MP</language>
      <language regioncode="en:us">MP</language>
      <language regioncode="es:es">MP</language>
      <language regioncode="fr:fr">Mpx</language>
      <language regioncode="ja:jp">MP</language>
      <language regioncode="ko:kr">MP</language>
    </key>
    <key name="ISO">
      <language regioncode="de:de">ISO</language>
      <language regioncode="en:us">ISO</language>
      <language regioncode="es:es">ISO</language>
      <language regioncode="fr:fr">ISO</language>
      <language regioncode="ja:jp">ISO</language>
      <language regioncode="ko:kr">ISO</language>
    </key>
  </key>
  <key name="Colour">
    <key name="RGB">
      <language regioncode="de:de">RGB</language>
      <language regioncode="en:us">RGB</language>
      <language regioncode="es:es">RGB</language>
      <language regioncode="fr:fr">RVB</language>
      <language regioncode="ja:jp">RGB</language>
      <language regioncode="ko:kr">RGB</language>
    </key>
    <key name="Red">
      <language regioncode="de:de">Rot</language>
      <language regioncode="en:us">Red</language>
      <language regioncode="es:es">Rojo</language>
      <language regioncode="fr:fr">Rouge</language>
      <language regioncode="ja:jp">レッド</language>
      <language regioncode="ko:kr">빨강</language>
    </key>
    <key name="Green">
      <language regioncode="de:de">Grün</language>
      <language regioncode="en:us">Green</language>
      <language regioncode="es:es">Verde</language>
      <language regioncode="fr:fr">Vert</language>
      <language regioncode="ja:jp">グリーン</language>
      <language regioncode="ko:kr">녹색</language>
    </key>
    <key name="Blue">
      <language regioncode="de:de">Blau</language>
      <language regioncode="en:us">Blue</language>
      <language regioncode="es:es">Azul</language>
      <language regioncode="fr:fr">Bleu</language>
      <language regioncode="ja:jp">ブルー</language>
      <language regioncode="ko:kr">파랑</language>
    </key>
    <key name="CMYK">
      <language regioncode="de:de">CMYK</language>
      <language regioncode="en:us">CMYK</language>
      <language regioncode="es:es">CMYK</language>
      <language regioncode="fr:fr">CMJN</language>
      <language regioncode="ja:jp">CMYK</language>
      <language regioncode="ko:kr">CMYK</language>
    </key>
    <key name="Cyan">
      <language regioncode="de:de">Cyan</language>
      <language regioncode="en:us">Cyan</language>
      <language regioncode="es:es">Cian</language>
      <language regioncode="fr:fr">Cyan</language>
      <language regioncode="ja:jp">シアン</language>
      <language regioncode="ko:kr">녹청</language>
    </key>
    <key name="Magenta">
      <language regioncode="de:de">Magenta</language>
      <language regioncode="en:us">Magenta</language>
      <language regioncode="es:es">Magenta</language>
      <language regioncode="fr:fr">Magenta</language>
      <language regioncode="ja:jp">マゼンタ</language>
      <language regioncode="ko:kr">마젠타</language>
    </key>
    <key name="Yellow">
      <language regioncode="de:de">Gelb</language>
      <language regioncode="en:us">Yellow</language>
      <language regioncode="es:es">Amarillo</language>
      <language regioncode="fr:fr">Jaune</language>
      <language regioncode="ja:jp">イエロー</language>
      <language regioncode="ko:kr">노랑</language>
    </key>
    <key name="Black">
      <language regioncode="de:de">Schwarz</language>
      <language regioncode="en:us">Black</language>
      <language regioncode="es:es">Negro</language>
      <language regioncode="fr:fr">Noir</language>
      <language regioncode="ja:jp">ブラック</language>
      <language regioncode="ko:kr">검정</language>
    </key>
    <key name="Lab">
      <language regioncode="de:de">Lab</language>
      <language regioncode="en:us">Lab</language>
      <language regioncode="es:es">Lab</language>
      <language regioncode="fr:fr">Lab</language>
      <language regioncode="ja:jp">Lab</language>
      <language regioncode="ko:kr">Lab</language>
    </key>
    <key name="LabL">
      <language regioncode="de:de">L</language>
      <language regioncode="en:us">L</language>
      <language regioncode="es:es">L</language>
      <language regioncode="fr:fr">L</language>
      <language regioncode="ja:jp">L</language>
      <language regioncode="ko:kr">L</language>
    </key>
    <key name="Laba">
      <language regioncode="de:de">a</language>
      <language regioncode="en:us">a</language>
      <language regioncode="es:es">a</language>
      <language regioncode="fr:fr">a</language>
      <language regioncode="ja:jp">a</language>
      <language regioncode="ko:kr">a</language>
    </key>
    <key name="Labb">
      <language regioncode="de:de">b</language>
      <language regioncode="en:us">b</language>
      <language regioncode="es:es">b</language>
      <language regioncode="fr:fr">b</language>
      <language regioncode="ja:jp">b</language>
      <language regioncode="ko:kr">b</language>
    </key>
    <key name="Gray">
      <language regioncode="de:de">Grau</language>
      <language regioncode="en:us">Gray</language>
      <language regioncode="es:es">Gris</language>
      <language regioncode="fr:fr">Gris</language>
      <language regioncode="ja:jp">グレー</language>
      <language regioncode="ko:kr">회색</language>
    </key>
    <key name="Luminance">
      <language regioncode="de:de">Luminanz</language>
      <language regioncode="en:us">Luminance</language>
      <language regioncode="es:es">Luminancia</language>
      <language regioncode="fr:fr">Luminance</language>
      <language regioncode="ja:jp">輝度</language>
      <language regioncode="ko:kr">휘도</language>
    </key>
    <key name="Chrominance">
      <language regioncode="de:de">Chrominanz</language>
      <language regioncode="en:us">Chrominance</language>
      <language regioncode="es:es">Crominancia</language>
      <language regioncode="fr:fr">Chrominance</language>
      <language regioncode="ja:jp">色差</language>
      <language regioncode="ko:kr">색차</language>
    </key>
    <key name="InkingContrast">
      <language regioncode="de:de">Kontrast-Rauschmaske</language>
      <language regioncode="en:us">Contrast Noise Mask</language>
      <language regioncode="es:es">Máscara de ruido de contraste</language>
      <language regioncode="fr:fr">Masque de bruit de contraste</language>
      <language regioncode="ja:jp">コントラストノイズマスク</language>
      <language regioncode="ko:kr">대비 노이즈 마스크</language>
    </key>
    <key name="InkingColour">
      <language regioncode="de:de">Farb-Rauschmaske</language>
      <language regioncode="en:us">Color Noise Mask</language>
      <language regioncode="es:es">Máscara de ruido de color</language>
      <language regioncode="fr:fr">Masque de bruit de couleur</language>
      <language regioncode="ja:jp">カラーノイズマスク</language>
      <language regioncode="ko:kr">색상 노이즈 마스크</language>
    </key>
    <key name="Original">
      <language regioncode="de:de">Originalbild</language>
      <language regioncode="en:us">Original Image</language>
      <language regioncode="es:es">Imagen original</language>
      <language regioncode="fr:fr">Image d'origine</language>
      <language regioncode="ja:jp">元の画像</language>
      <language regioncode="ko:kr">원본 이미지</language>
    </key>
    <key name="SharpenedImage">
      <language regioncode="de:de">Geschärftes Bild</language>
      <language regioncode="en:us">Sharpened Image</language>
      <language regioncode="es:es">Imagen enfocada</language>
      <language regioncode="fr:fr">Image accentuée</language>
      <language regioncode="ja:jp">シャープ処理後の画像</language>
      <language regioncode="ko:kr">선명하게 한 이미지</language>
    </key>
    <key name="Softproof">
      <language regioncode="de:de">Softproof der Scharfzeichnung</language>
      <language regioncode="en:us">Sharpening Soft Proof</language>
      <language regioncode="es:es">Prueba en pantalla del enfoque</language>
      <language regioncode="fr:fr">Épreuve-écran de l'accentuation</language>
      <language regioncode="ja:jp">シャープ処理のソフトプルーフ</language>
      <language regioncode="ko:kr">선명 효과 화면 교정</language>
    </key>
    <key name="EffectOverlay">
      <language regioncode="de:de">Effektüberlagerung</language>
      <language regioncode="en:us">Effect Overlay</language>
      <language regioncode="es:es">Superposición del efecto</language>
      <language regioncode="fr:fr">Superposition de l'effet</language>
      <language regioncode="ja:jp">効果のオーバーレイ</language>
      <language regioncode="ko:kr">효과 오버레이</language>
    </key>
    <key name="EffectMask">
      <language regioncode="de:de">Effektmaske</language>
      <language regioncode="en:us">Effect Mask</language>
      <language regioncode="es:es">Máscara del efecto</language>
      <language regioncode="fr:fr">Masque de l'effet</language>
      <language regioncode="ja:jp">効果のマスク</language>
      <language regioncode="ko:kr">효과 마스크</language>
    </key>
  </key>
  <key name="ColourPicker">
    <key name="Prompt">
      <language regioncode="de:de">Farbwähler</language>
      <language regioncode="en:us">Color Picker</language>
      <language regioncode="es:es">Selector de color</language>
      <language regioncode="fr:fr">Sélecteur de couleurs</language>
      <language regioncode="ja:jp">カラーピッカー</language>
      <language regioncode="ko:kr">색상 피커</language>
    </key>
  </key>
  <key name="Loupe">
    <key name="LockLoupe">
      <language regioncode="de:de">Position der Lupe fixieren</language>
      <language regioncode="en:us">Lock the position of the Loupe</language>
      <language regioncode="es:es">Bloquear la posición de la lupa</language>
      <language regioncode="fr:fr">Verrouiller la position de la loupe</language>
      <language regioncode="ja:jp">ルーペの位置をロック</language>
      <language regioncode="ko:kr">돋보기 위치 고정</language>
    </key>
    <key name="UnlockLoupe">
      <language regioncode="de:de">Fixierung der Lupe aufheben</language>
      <language regioncode="en:us">Unlock the Loupe's position</language>
      <language regioncode="es:es">Desbloquear la posición de la lupa</language>
      <language regioncode="fr:fr">Déverrouiller la position de la loupe</language>
      <language regioncode="ja:jp">ルーペの位置のロックを解除</language>
      <language regioncode="ko:kr">돋보기 위치 고정 해제</language>
    </key>
  </key>
  <key name="Preview">
    <key name="WorkingIndicator">
      <key name="Label">
        <language regioncode="de:de">Wird berechnet...</language>
        <language regioncode="en:us">Working...</language>
        <language regioncode="es:es">Procesando...</language>
        <language regioncode="fr:fr">Traitement en cours...</language>
        <language regioncode="ja:jp">処理中...</language>
        <language regioncode="ko:kr">처리 중...</language>
      </key>
    </key>
  </key>
  <key name="ControlPointList">
    <key name="ShowAllInking">
      <key name="Tooltip">
        <language regioncode="de:de">Auswahl aller Kontrollpunkte ein-/ausblenden.</language>
        <language regioncode="en:us">Show / hide selection for all Control Points.</language>
        <language regioncode="es:es">Mostrar u ocultar la selección de todos los puntos de control.</language>
        <language regioncode="fr:fr">Afficher / masquer la sélection de tous les points de contrôle.</language>
        <language regioncode="ja:jp">すべてのコントロールポイントの選択範囲を表示/非表示にします。</language>
        <language regioncode="ko:kr">모든 컨트롤 포인트의 선택 영역을 표시하거나 숨깁니다.</language>
      </key>
    </key>
    <key name="ShowEffect">
      <key name="Tooltip">
        <language regioncode="de:de">Effekt des Kontrollpunkts ein-/ausblenden.</language>
        <language regioncode="en:us">Show / hide effect of Control Point.</language>
        <language regioncode="es:es">Mostrar u ocultar el efecto del punto de control.</language>
        <language regioncode="fr:fr">Afficher / masquer l'effet du point de contrôle.</language>
        <language regioncode="ja:jp">コントロールポイントの効果を表示/非表示にします。</language>
        <language regioncode="ko:kr">컨트롤 포인트의 효과를 표시하거나 숨깁니다.</language>
      </key>
    </key>
    <key name="ShowInking">
      <key name="Tooltip">
        <language regioncode="de:de">Auswahl des Kontrollpunkts ein-/ausblenden.</language>
        <language regioncode="en:us">Show / hide selection of Control Point.</language>
        <language regioncode="es:es">Mostrar u ocultar la selección del punto de control.</language>
        <language regioncode="fr:fr">Afficher / masquer la sélection du point de contrôle.</language>
        <language regioncode="ja:jp">コントロールポイントの選択範囲を表示/非表示にします。</language>
        <language regioncode="ko:kr">컨트롤 포인트의 선택 영역을 표시하거나 숨깁니다.</language>
      </key>
    </key>
    <key name="ResetButton">
      <key name="Tooltip">
        <language regioncode="de:de">Regler des Kontrollpunkts zurücksetzen</language>
        <language regioncode="en:us">Reset the control point sliders</language>
        <language regioncode="es:es">Restablecer los controles deslizantes del punto de control</language>
        <language regioncode="fr:fr">Réinitialiser les curseurs du point de contrôle</language>
        <language regioncode="ja:jp">コントロールポイントのスライダーをリセット</language>
        <language regioncode="ko:kr">컨트롤 포인트 슬라이더 재설정</language>
      </key>
    </key>
  </key>
  <key name="PreviewControlPanel">
    <key name="Views">
      <key name="Label">
        <language regioncode="de:de">Ansichten:</language>
        <language regioncode="en:us">Views:</language>
        <language regioncode="es:es">Vistas:</language>
        <language regioncode="fr:fr">Vues :</language>
        <language regioncode="ja:jp">表示:</language>
        <language regioncode="ko:kr">보기:</language>
      </key>
      <key name="Normal">
        <key name="Tooltip">
          <language regioncode="de:de">Einzelbildansicht</language>
          <language regioncode="en:us">Single image view</language>
          <language regioncode="es:es">Vista de una sola imagen</language>
          <language regioncode="fr:fr">Vue d'une seule image</language>
          <language regioncode="ja:jp">1 画面表示</language>
          <language regioncode="ko:kr">단일 이미지 보기</language>
        </key>
      </key>
      <key name="SplitHoriz">
        <key name="Tooltip">
          <language regioncode="de:de">Vorschau horizontal teilen</language>
          <language regioncode="en:us">Split preview horizontally</language>
          <language regioncode="es:es">Dividir la vista previa horizontalmente</language>
          <language regioncode="fr:fr">Scinder l'aperçu horizontalement</language>
          <language regioncode="ja:jp">プレビューを水平に分割</language>
          <language regioncode="ko:kr">미리 보기를 가로로 분할</language>
        </key>
      </key>
      <key name="SplitVert">
        <key name="Tooltip">
          <language regioncode="de:de">Vorschau vertikal teilen</language>
          <language regioncode="en:us">Split preview vertically</language>
          <language regioncode="es:es">Dividir la vista previa verticalmente</language>
          <language regioncode="fr:fr">Scinder l'aperçu verticalement</language>
          <language regioncode="ja:jp">プレビューを垂直に分割</language>
          <language regioncode="ko:kr">미리 보기를 세로로 분할</language>
        </key>
      </key>
      <key name="SepView">
        <key name="Tooltip">
          <language regioncode="de:de">Vorschau nebeneinander</language>
          <language regioncode="en:us">Side-by-side preview</language>
          <language regioncode="es:es">Vista previa en paralelo</language>
          <language regioncode="fr:fr">Aperçu côte à côte</language>
          <language regioncode="ja:jp">プレビューを並べて表示</language>
          <language regioncode="ko:kr">나란히 미리 보기</language>
        </key>
      </key>
      <key name="SplitView">
        <key name="Tooltip">
          <language regioncode="de:de">Geteilte Vorschau</language>
          <language regioncode="en:us">Split preview</language>
          <language regioncode="es:es">Vista previa dividida</language>
          <language regioncode="fr:fr">Aperçu scindé</language>
          <language regioncode="ja:jp">分割プレビュー</language>
          <language regioncode="ko:kr">분할 미리 보기</language>
        </key>
      </key>
    </key>
    <key name="Preview">
      <key name="Label">
        <language regioncode="de:de">Vorschau:</language>
        <language regioncode="en:us">Preview:</language>
        <language regioncode="es:es">Vista previa:</language>
        <language regioncode="fr:fr">Aperçu :</language>
        <language regioncode="ja:jp">プレビュー:</language>
        <language regioncode="ko:kr">미리 보기:</language>
      </key>
    </key>
    <key name="Modes">
      <key name="Label">
        <language regioncode="de:de">Modi:</language>
        <language regioncode="en:us">Modes:</language>
        <language regioncode="es:es">Modos:</language>
        <language regioncode="fr:fr">Modes :</language>
        <language regioncode="ja:jp">モード:</language>
        <language regioncode="ko:kr">모드:</language>
      </key>
    </key>
    <key name="Tools">
      <key name="Arrow">
        <key name="Tooltip">
          <language regioncode="de:de">Auswahlwerkzeug (Taste A)</language>
          <language regioncode="en:us">Select Tool (A Key)</language>
          <language regioncode="es:es">Herramienta de selección (tecla A)</language>
          <language regioncode="fr:fr">Outil de sélection (touche A)</language>
          <language regioncode="ja:jp">選択ツール (A キー)</language>
          <language regioncode="ko:kr">선택 도구(A 키)</language>
        </key>
      </key>
      <key name="Loupe">
        <key name="Tooltip">
          <language regioncode="de:de">Zoom-Werkzeug (Taste Z)</language>
          <language regioncode="en:us">Zoom Tool (Z Key)</language>
          <language regioncode="es:es">Herramienta Zoom (tecla Z)</language>
          <language regioncode="fr:fr">Outil Zoom (touche Z)</language>
          <language regioncode="ja:jp">ズームツール (Z キー)</language>
          <language regioncode="ko:kr">확대/축소 도구(Z 키)</language>
        </key>
      </key>
      <key name="LoupePlus">
        <key name="Tooltip">
          <language regioncode="de:de">Einzoomen (Taste Z)</language>
          <language regioncode="en:us">Zoom In Tool (Z Key)</language>
          <language regioncode="es:es">Herramienta Acercar (tecla Z)</language>
          <language regioncode="fr:fr">Outil Zoom avant (touche Z)</language>
          <language regioncode="ja:jp">ズームインツール (Z キー)</language>
          <language regioncode="ko:kr">확대 도구(Z 키)</language>
        </key>
      </key>
      <key name="LoupeMinus">
        <key name="Tooltip">
          <language regioncode="de:de">Auszoomen (Taste Z)</language>
          <language regioncode="en:us">Zoom Out Tool (Z Key)</language>
          <language regioncode="es:es">Herramienta Alejar (tecla Z)</language>
          <language regioncode="fr:fr">Outil Zoom arrière (touche Z)</language>
          <language regioncode="ja:jp">ズームアウトツール (Z キー)</language>
          <language regioncode="ko:kr">축소 도구(Z 키)</language>
        </key>
      </key>
      <key name="Hand">
        <key name="Tooltip">
          <language regioncode="de:de">Hand-Werkzeug (Taste H)</language>
          <language regioncode="en:us">Pan Tool (H Key)</language>
          <language regioncode="es:es">Herramienta Mano (tecla H)</language>
          <language regioncode="fr:fr">Outil Main (touche H)</language>
          <language regioncode="ja:jp">手のひらツール (H キー)</language>
          <language regioncode="ko:kr">손 도구(H 키)</language>
        </key>
      </key>
      <key name="Light">
        <key name="Tooltip">
          <language regioncode="de:de">Hintergrundfarbe ändern</language>
          <language regioncode="en:us">Change background color</language>
          <language regioncode="es:es">Cambiar el color de fondo</language>
          <language regioncode="fr:fr">Changer la couleur d'arrière-plan</language>
          <language regioncode="ja:jp">背景色を変更</language>
          <language regioncode="ko:kr">배경색 변경</language>
        </key>
      </key>
      <key name="Panel">
        <key name="Tooltip">
          <language regioncode="de:de">Einstellungsbereiche ein- oder ausblenden. (Tab-Taste)</language>
          <language regioncode="en:us">Hide or view adjustment panels. (Tab Key)</language>
          <language regioncode="es:es">Mostrar u ocultar los paneles de ajuste. (tecla Tab)</language>
          <language regioncode="fr:fr">Afficher ou masquer les panneaux de réglage. (touche Tab)</language>
          <language regioncode="ja:jp">調整パネルの表示/非表示を切り替えます。(Tab キー)</language>
          <language regioncode="ko:kr">조정 패널을 표시하거나 숨깁니다. (Tab 키)</language>
        </key>
      </key>
    </key>
  </key>
  <key name="DialogButtons">
    <key name="OK">
      <key name="Label">
        <language regioncode="de:de">OK</language>
        <language regioncode="en:us">OK</language>
        <language regioncode="es:es">ACEPTAR</language>
        <language regioncode="fr:fr">OK</language>
        <language regioncode="ja:jp">OK</language>
        <language regioncode="ko:kr">확인</language>
      </key>
    </key>
    <key name="Cancel">
      <key name="Label">
        <language regioncode="de:de">ABBRECHEN</language>
        <language regioncode="en:us">CANCEL</language>
        <language regioncode="es:es">CANCELAR</language>
        <language regioncode="fr:fr">ANNULER</language>
        <language regioncode="ja:jp">キャンセル</language>
        <language regioncode="ko:kr">취소</language>
      </key>
    </key>
    <key name="Yes">
      <key name="Label">
        <language regioncode="de:de">JA</language>
        <language regioncode="en:us">YES</language>
        <language regioncode="es:es">SÍ</language>
        <language regioncode="fr:fr">OUI</language>
        <language regioncode="ja:jp">はい</language>
        <language regioncode="ko:kr">예</language>
      </key>
    </key>
    <key name="No">
      <key name="Label">
        <language regioncode="de:de">NEIN</language>
        <language regioncode="en:us">NO</language>
        <language regioncode="es:es">NO</language>
        <language regioncode="fr:fr">NON</language>
        <language regioncode="ja:jp">いいえ</language>
        <language regioncode="ko:kr">아니요</language>
      </key>
    </key>
    <key name="Close">
      <key name="Label">
        <language regioncode="de:de">SCHLIESSEN</language>
        <language regioncode="en:us">CLOSE</language>
        <language regioncode="es:es">CERRAR</language>
        <language regioncode="fr:fr">FERMER</language>
        <language regioncode="ja:jp">閉じる</language>
        <language regioncode="ko:kr">닫기</language>
      </key>
    </key>
    <key name="NotAgain">
      <key name="Label">
        <language regioncode="de:de">Nicht mehr anzeigen</language>
        <language regioncode="en:us">Do not show again</language>
        <language regioncode="es:es">No volver a mostrar</language>
        <language regioncode="fr:fr">Ne plus afficher</language>
        <language regioncode="ja:jp">今後は表示しない</language>
        <language regioncode="ko:kr">다시 표시 안 함</language>
      </key>
    </key>
  </key>
</localization>
)loc";
}
