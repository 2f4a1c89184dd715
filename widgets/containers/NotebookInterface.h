#pragma once

// What a page selector (tab strip or combo box) calls on its page container.
class NotebookInterface
{
public:
    virtual ~NotebookInterface() = default;

    // Shows page `index`; the container may veto the change and then tells its selector to show
    // the page that stays.
    virtual void SelectPage(int index) = 0;
};
