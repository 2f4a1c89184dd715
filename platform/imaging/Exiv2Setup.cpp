/*
 * Mutes Exiv2's log and initializes its XMP parser once per process; concurrent first callers wait
 * until that finishes.
 */
#include "platform/imaging/Exiv2Setup.h"

#include <exiv2/exiv2.hpp>

#include <mutex>

namespace imaging
{

void PrepareExiv2()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
                       Exiv2::XmpParser::initialize();
                   });
}

} // namespace imaging
