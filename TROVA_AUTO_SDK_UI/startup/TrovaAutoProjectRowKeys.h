#pragma once

#include <QString>

// The keys of the start page's project rows: the recent rows (the first
// three are also the keys of the local project index's entries) and the demo
// rows. QML reads the rows by these names.
namespace TrovaAutoProjectRowKeys {
inline const QString Path = QStringLiteral("path");
inline const QString LastOpenedUtc = QStringLiteral("lastOpenedUtc");
inline const QString FragmentSceneCount = QStringLiteral("fragmentSceneCount");
inline const QString Available = QStringLiteral("available");
inline const QString OpenedText = QStringLiteral("openedText");
inline const QString Title = QStringLiteral("title");
inline const QString DemoCatalogEntry = QStringLiteral("demoCatalogEntry");
inline const QString DemoId = QStringLiteral("demoId");
inline const QString Modified = QStringLiteral("modified");
inline const QString Summary = QStringLiteral("summary");
inline const QString Id = QStringLiteral("id");
inline const QString Badge = QStringLiteral("badge");
} // namespace TrovaAutoProjectRowKeys
