/*
 * Holds the built-in list of managed demo files that the synchronisation falls back on when the
 * demo directory has no state record; names missing here then count as unmanaged.
 */
#include "TrovaAutoDemoFileNames.h"

const QStringList demoNetworkFileNames{
    QStringLiteral("manifest.json"),
    QStringLiteral("T型交叉口.trova"),
    QStringLiteral("上海某测试场路网.trova"),
    QStringLiteral("上海某测试场.trova"),
    QStringLiteral("十字交叉口.trova"),
    QStringLiteral("无信控交叉口.trova"),
    QStringLiteral("环岛.trova"),
    QStringLiteral("高速.trova"),
    QStringLiteral("demo-shanghai-test-field.trova"),
    QStringLiteral("demo-cross-intersection.trova"),
    QStringLiteral("demo-uncontrolled-intersection.trova"),
    QStringLiteral("demo-roundabout.trova"),
    QStringLiteral("demo-highway.trova"),
};
