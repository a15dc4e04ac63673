#pragma once

#include <QVector>

#include <algorithm>
#include <memory>
#include <utility>

namespace TROVA_NET {

template <typename T>
T *ownedPointer(const std::unique_ptr<T> &object)
{
    return object.get();
}

template <typename Key, typename T>
T *ownedPointer(const std::pair<const Key, std::unique_ptr<T>> &entry)
{
    return entry.second.get();
}

// The model owns its objects through unique_ptr (in a vector, or in a map by
// id) and hands out plain pointers, in the container's order.
template <typename Container>
auto rawPointers(const Container &owned)
{
    QVector<decltype(ownedPointer(*owned.begin()))> result;
    result.reserve(int(owned.size()));
    for (const auto &entry : owned)
        result.append(ownedPointer(entry));
    return result;
}

// Puts the object into a list kept in id order. The lists are short and
// many (a lane's connectors): each grows by what it takes, no more.
template <typename T>
void insertInIdOrder(QVector<T *> &list, T *object)
{
    const auto at = std::lower_bound(list.cbegin(), list.cend(), object,
                                     [](const T *a, const T *b) { return a->id() < b->id(); })
                    - list.cbegin();
    list.reserve(list.size() + 1);
    list.insert(int(at), object);
}

// Two lists of objects are equal when the objects they point to are.
template <typename T>
bool samePointees(const QVector<T *> &a, const QVector<T *> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const T *x, const T *y) { return *x == *y; });
}

} // namespace TROVA_NET
