/*
 * Looks up a mutex-guarded list kept in most-recently-used order. A hit is moved to the front. A
 * miss builds the transform, caching it even when null, and drops the oldest entry past capacity.
 */
#include "platform/imaging/ColourTransformCache.h"

namespace imaging
{

std::shared_ptr<const ColourTransform> ColourTransformCache::Get(const ColourContext& source,
                                                                 const ColourContext& target,
                                                                 PixelFormat input, PixelFormat output)
{
    std::lock_guard lock(mutex_);
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry)
        if (entry->input == input && entry->output == output && entry->source == source &&
            entry->target == target)
        {
            // splice moves the node without copying, keeping the order by last use.
            entries_.splice(entries_.begin(), entries_, entry);
            return entries_.front().transform;
        }
    entries_.push_front(
        {source, target, input, output, ColourTransform::Create(source, target, input, output)});
    // With the default capacity of 16, a seventeenth distinct entry evicts the least recently used
    // one.
    if (entries_.size() > capacity_)
        entries_.pop_back();
    return entries_.front().transform;
}

} // namespace imaging
