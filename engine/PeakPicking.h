#pragma once

#include <algorithm>

namespace vesk
{
// Offset of the vertex of the parabola through (-1, a), (0, b), (1, c), within
// half a bin; 0 when the three points do not bend downwards.
inline float parabolaOffset(float a, float b, float c)
{
    const float d2 = a - 2.0f * b + c;
    if (!(d2 < -1e-9f))
        return 0.0f;
    return std::clamp(0.5f * (a - c) / d2, -0.5f, 0.5f);
}

// Bounded candidate list: appends while there is room, else replaces the entry
// with the smallest key (the first of equals) when the new key is larger.
template <typename T, typename Key>
void keepLargest(T* list, int& count, int capacity, const T& item, Key key)
{
    if (count < capacity)
    {
        list[count++] = item;
        return;
    }
    if (capacity <= 0)
        return;
    int smallest = 0;
    for (int i = 1; i < count; ++i)
        if (key(list[i]) < key(list[smallest]))
            smallest = i;
    if (key(item) > key(list[smallest]))
        list[smallest] = item;
}
} // namespace vesk
