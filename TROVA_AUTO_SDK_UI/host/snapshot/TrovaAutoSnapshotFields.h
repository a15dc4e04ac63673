#pragma once

#include <QVariant>
#include <QVariantMap>

#include <cstddef>
#include <type_traits>

// The field tables that read the snapshot and each of its slices from the
// host's maps. A field is the host key it is read from, how it is read, and
// how a runtime snapshot takes it from the last full one (none: the runtime
// snapshot carries it itself). A slice declares its fields as one table of
// runtime(), full() and runtimeOrFull() rows, which its fieldsOf returns.
namespace TrovaAutoSnapshotFields {

template<typename Record>
struct Field
{
    using Read = void (*)(Record &record, const QVariantMap &map, const char *key, bool typedEvents);
    using Copy = void (*)(Record &runtime, const Record &full);

    const char *key;
    Read read;
    Copy copyFromFull;
};

template<typename>
struct MemberOf;

template<typename Record, typename Type>
struct MemberOf<Type Record::*>
{
    using RecordType = Record;
    using ValueType = Type;
};

template<auto Member>
using RecordOf = typename MemberOf<decltype(Member)>::RecordType;

// QVariant's own conversions: a value that does not convert gives the zero.
template<typename T>
T converted(const QVariant &value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value.toBool();
    else if constexpr (std::is_same_v<T, int>)
        return value.toInt();
    else if constexpr (std::is_same_v<T, qint64>)
        return value.toLongLong();
    else if constexpr (std::is_same_v<T, quint64>)
        return value.toULongLong();
    else if constexpr (std::is_same_v<T, QString>)
        return value.toString();
    else if constexpr (std::is_same_v<T, QVariantList>)
        return value.toList();
    else
        return value.toMap();
}

template<typename Record>
const Record &defaults()
{
    static const Record record;
    return record;
}

// A missing key gives the member's default.
template<auto Member>
void readValue(RecordOf<Member> &record, const QVariantMap &map, const char *key, bool)
{
    using Type = typename MemberOf<decltype(Member)>::ValueType;
    const auto it = map.constFind(QLatin1String(key));
    record.*Member = it == map.constEnd() ? defaults<RecordOf<Member>>().*Member : converted<Type>(*it);
}

template<auto Member>
void copyValue(RecordOf<Member> &runtime, const RecordOf<Member> &full)
{
    runtime.*Member = full.*Member;
}

template<auto Member>
void copyValueWhenEmpty(RecordOf<Member> &runtime, const RecordOf<Member> &full)
{
    if ((runtime.*Member).isEmpty())
        runtime.*Member = full.*Member;
}

// In every snapshot.
template<auto Member>
constexpr Field<RecordOf<Member>> runtime(const char *key)
{
    return {key, &readValue<Member>, nullptr};
}

// In the full snapshot only: a runtime snapshot keeps the last full one's.
template<auto Member>
constexpr Field<RecordOf<Member>> full(const char *key)
{
    return {key, &readValue<Member>, &copyValue<Member>};
}

// In every snapshot, but the full one's stays while the runtime one is empty.
template<auto Member>
constexpr Field<RecordOf<Member>> runtimeOrFull(const char *key)
{
    return {key, &readValue<Member>, &copyValueWhenEmpty<Member>};
}

// A table of fields; each slice has one, beside it (fieldsOf).
template<typename Record>
struct Table
{
    const Field<Record> *fields;
    std::size_t count;
};

template<typename Record, std::size_t Count>
constexpr Table<Record> table(const Field<Record> (&fields)[Count])
{
    return {fields, Count};
}

// The table of a record, specialised in the record's source file.
template<typename Record>
Table<Record> fieldsOf();

template<typename Record>
void read(Record &record, const QVariantMap &map, bool typedEvents)
{
    const Table<Record> fields = fieldsOf<Record>();
    for (std::size_t i = 0; i < fields.count; ++i)
        fields.fields[i].read(record, map, fields.fields[i].key, typedEvents);
}

template<typename Record>
void copyFromFull(Record &runtime, const Record &full)
{
    const Table<Record> fields = fieldsOf<Record>();
    for (std::size_t i = 0; i < fields.count; ++i) {
        if (fields.fields[i].copyFromFull)
            fields.fields[i].copyFromFull(runtime, full);
    }
}

} // namespace TrovaAutoSnapshotFields
