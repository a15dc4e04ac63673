/*
 * Stores a section's id and speed limit at construction and gives derived classes a field-by-field
 * comparison of what they share.
 */
#include "RoadSection.h"

namespace TROVA_NET {

RoadSection::RoadSection(qint64 id, qreal speedLimit)
    : mId(id)
    , mSpeedLimit(speedLimit)
{
}

RoadSection::~RoadSection() = default;

bool RoadSection::sameSection(const RoadSection &other) const
{
    return mId == other.mId && mName == other.mName && mSpeedLimit == other.mSpeedLimit
        && mMinSpeed == other.mMinSpeed && mOtherAttrs == other.mOtherAttrs;
}

} // namespace TROVA_NET
