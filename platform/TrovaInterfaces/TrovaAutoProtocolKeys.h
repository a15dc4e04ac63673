#pragma once

#include "TrovaAutoHostProtocol.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

// The protocol's names (TrovaAutoHostProtocol) as keys of the maps the
// workbench and the host exchange.
namespace TrovaAutoProtocolKeys {

// The key of a name, made once per name and thread: the maps of many
// routes or rows share it instead of each entry holding a copy of its own.
// A name is found by its address, and checked, as a passing buffer may
// reuse an address with other text.
inline QString key(const char *name)
{
    thread_local QHash<const char *, QString> keys;
    const auto made = keys.constFind(name);
    if (made != keys.cend() && *made == QLatin1String(name))
        return *made;
    return *keys.insert(name, QLatin1String(name));
}

// The key of a name known as the code compiles, made once: for reading
// the same names out of many maps in a row.
template<const char *Name>
const QString &key()
{
    static const QString made = QLatin1String(Name);
    return made;
}

// The map a value holds, read where it is: toMap() copies it, and a list
// of many small maps is read faster without. A value of another type is
// converted as toMap() does, and held here.
class MapIn
{
public:
    explicit MapIn(const QVariant &value)
        : mMap(value.userType() == QMetaType::QVariantMap ? static_cast<const QVariantMap *>(value.constData())
                                                          : nullptr)
    {
        if (!mMap) {
            mConverted = value.toMap();
            mMap = &mConverted;
        }
    }
    MapIn(const MapIn &) = delete;
    MapIn &operator=(const MapIn &) = delete;

    const QVariantMap &operator*() const { return *mMap; }
    const QVariantMap *operator->() const { return mMap; }

private:
    QVariantMap mConverted;
    const QVariantMap *mMap;
};

inline void put(QVariantMap &map, const char *name, const QVariant &value)
{
    map.insert(key(name), value);
}

namespace detail {

// The work of MapMaker below, by the names' places in its list.
class IndexedMapMaker
{
public:
    IndexedMapMaker(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            mKeys.push_back(key(name));
        mValues.resize(mKeys.size());
        for (int i = 0; i < int(mKeys.size()); ++i)
            mOrder.push_back(i);
        std::sort(mOrder.begin(), mOrder.end(), [this](int a, int b) { return mKeys[size_t(a)] < mKeys[size_t(b)]; });
    }

    void set(int index, QVariant value)
    {
        mValues[size_t(index)].swap(value);
        mSet |= quint64(1) << index;
    }

    // A copy of the map of the names set, made once, with the values set in
    // place: writing to it parts it from the one kept, so the maps handed
    // out share nothing with the maker but their keys' text.
    QVariantMap take()
    {
        auto made = std::find_if(mMade.begin(), mMade.end(), [this](const auto &m) { return m.first == mSet; });
        if (made == mMade.end()) {
            QVariantMap map;
            for (int i : mOrder) {
                if (mSet >> i & 1)
                    map.insert(mKeys[size_t(i)], QVariant());
            }
            mMade.emplace_back(mSet, map);
            made = mMade.end() - 1;
        }
        QVariantMap map = made->second;
        auto entry = map.begin();
        for (int i : mOrder) {
            if (mSet >> i & 1) {
                entry.value().swap(mValues[size_t(i)]);
                ++entry;
            }
        }
        mSet = 0;
        return map;
    }

private:
    std::vector<QString> mKeys;
    std::vector<int> mOrder;
    std::vector<QVariant> mValues;
    quint64 mSet = 0;
    std::vector<std::pair<quint64, QVariantMap>> mMade;
};

// A list of names known as the code compiles, each found by its place in it.
template<const char *...Names>
struct NameList
{
    // By the names' text: two names are one key where their text is, and
    // the addresses of distinct names are no constant where sanitizers
    // place the names.
    static constexpr bool sameText(const char *a, const char *b)
    {
        while (*a != '\0' && *a == *b) {
            ++a;
            ++b;
        }
        return *a == *b;
    }

    static constexpr int indexOf(const char *name)
    {
        constexpr const char *names[] = {Names...};
        for (int i = 0; i < int(sizeof...(Names)); ++i) {
            if (sameText(names[i], name))
                return i;
        }
        return -1;
    }

    static constexpr bool distinct()
    {
        constexpr const char *names[] = {Names...};
        for (int i = 0; i < int(sizeof...(Names)); ++i) {
            if (indexOf(names[i]) != i)
                return false;
        }
        return true;
    }
};

// The work of MapReader below, by the names' places in its list.
class IndexedMapReader
{
public:
    IndexedMapReader(std::initializer_list<const char *> names)
        : mNames(names)
        , mValues(names.size(), nullptr)
    {
    }

    void read(const QVariant &value)
    {
        mIn.emplace(value);
        read(**mIn);
    }

    void read(const QVariantMap &map)
    {
        std::fill(mValues.begin(), mValues.end(), nullptr);
        // A map holds a key once: the pass ends with the last name found.
        size_t found = 0;
        for (auto entry = map.cbegin(), end = map.cend(); entry != end && found < mValues.size(); ++entry) {
            const int index = indexOf(entry.key());
            if (index >= 0) {
                mValues[size_t(index)] = &entry.value();
                ++found;
            }
        }
    }

    const QVariant &value(int index) const
    {
        static const QVariant none;
        const QVariant *found = mValues[size_t(index)];
        return found ? *found : none;
    }

private:
    // A key met before, by where its text is; the key is held, so that its
    // text stays there while it is known.
    struct Met
    {
        QString key;
        int index = -1;
    };
    static constexpr size_t MetSlots = 128;

    int indexOf(const QString &key)
    {
        const QChar *text = key.constData();
        size_t slot = (reinterpret_cast<quintptr>(text) >> 4) % MetSlots;
        for (; !mMet[slot].key.isNull(); slot = (slot + 1) % MetSlots) {
            const Met &met = mMet[slot];
            if (met.key.constData() == text && met.key.size() == key.size())
                return met.index;
        }
        // Maps whose keys are made anew each time would fill the table:
        // it starts again when half full.
        if (mMetCount >= MetSlots / 2) {
            mMet = {};
            mMetCount = 0;
            slot = (reinterpret_cast<quintptr>(text) >> 4) % MetSlots;
        }
        const auto named = std::find_if(mNames.cbegin(), mNames.cend(),
                                        [&key](const char *name) { return key == QLatin1String(name); });
        const int index = named == mNames.cend() ? -1 : int(named - mNames.cbegin());
        // A null key (which no map made here holds) is not kept.
        if (!key.isNull()) {
            mMet[slot] = {key, index};
            ++mMetCount;
        }
        return index;
    }

    std::vector<const char *> mNames;
    // The map of the value read last, held while its values are used.
    std::optional<MapIn> mIn;
    std::vector<const QVariant *> mValues;
    std::array<Met, MetSlots> mMet;
    size_t mMetCount = 0;
};

} // namespace detail

// Maps of a few names made many times over, as an item per route or point:
// each is copied from a map of the same names, made once, and its values
// are then set in place. Inserting name by name looked each key up and
// compared and balanced the tree at every entry. The names (at most 64)
// are the maker's type; a value is set by its name, whose place in the
// list is found as the code compiles, so a name not listed (or listed
// twice) does not compile. A map holds the names set since the last one was taken. A maker
// keeps the values being set: one per thread.
template<const char *...Names>
class MapMaker
{
    static_assert(sizeof...(Names) <= 64, "a maker holds at most 64 names");
    using List = detail::NameList<Names...>;

public:
    MapMaker()
        : mMaker({Names...})
    {
        static_assert(List::distinct(), "a name is listed twice");
    }

    template<const char *Name>
    void set(QVariant value)
    {
        constexpr int index = List::indexOf(Name);
        static_assert(index >= 0, "the name is not one of the maker's");
        mMaker.set(index, std::move(value));
    }

    QVariantMap take() { return mMaker.take(); }

private:
    detail::IndexedMapMaker mMaker;
};

// A few names read out of many maps, as the items of a list of routes: a
// lookup by name compares keys' texts down the map's tree, while the
// reader passes over a map's entries once and knows a key by where its
// text is once it has met it (the maps of one maker share their keys'
// text). The names are the reader's type, as a maker's; a value is read
// by its name, null where the map has none. The values read are the
// map's own: the map must stay as it is while they are used (a value's
// map is read where it is, one converted from another type is held by the
// reader). A reader holds what it met: one per thread.
template<const char *...Names>
class MapReader
{
    using List = detail::NameList<Names...>;

public:
    MapReader()
        : mReader({Names...})
    {
        static_assert(List::distinct(), "a name is listed twice");
    }

    void read(const QVariantMap &map) { mReader.read(map); }
    void read(const QVariant &value) { mReader.read(value); }

    template<const char *Name>
    const QVariant &value() const
    {
        constexpr int index = List::indexOf(Name);
        static_assert(index >= 0, "the name is not one of the reader's");
        return mReader.value(index);
    }

private:
    detail::IndexedMapReader mReader;
};

// The id of a library key (a prefix of SceneLibraryWord and digits, as
// "scene:12"), 0 when the text is none.
inline qint64 sceneId(const QString &text, const char *prefixWord)
{
    const QLatin1String prefix(prefixWord);
    if (!text.startsWith(prefix))
        return 0;
    const QString digits = text.mid(prefix.size());
    bool isNumber = false;
    const qint64 id = digits.toLongLong(&isNumber, 10);
    const bool decimal = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c.isDigit(); });
    return isNumber && decimal && id > 0 ? id : 0;
}

inline qint64 fragmentSceneId(const QString &text)
{
    return sceneId(text, TrovaAutoHostProtocol::SceneLibraryWord::ScenePrefix);
}

} // namespace TrovaAutoProtocolKeys
