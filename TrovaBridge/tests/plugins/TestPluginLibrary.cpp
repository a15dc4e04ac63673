// One source of the test plug-in libraries; each library is built from it
// with its own name and its own defects:
//   TROVA_TEST_PLUGIN_FILE     the library's file name (lib<file>.so)
//   TROVA_TEST_PLUGIN_NAME     what `name` reports
//   TROVA_TEST_PLUGIN_NO_NAME  no `name` export
//   TROVA_TEST_PLUGIN_NO_CREATE no `create` export
//   TROVA_TEST_PLUGIN_NULL_CREATE `create` makes nothing
// A plug-in made by `create` carries the file name as its object name, so a
// test can tell which library made it.

#include "TestSourcePlugin.h"

#ifndef TROVA_TEST_PLUGIN_NO_NAME
extern "C" Q_DECL_EXPORT QString name()
{
    return QStringLiteral(TROVA_TEST_PLUGIN_NAME);
}
#endif

#ifndef TROVA_TEST_PLUGIN_NO_CREATE
extern "C" Q_DECL_EXPORT IBridgeSourcePlugin *create()
{
#ifdef TROVA_TEST_PLUGIN_NULL_CREATE
    return nullptr;
#else
    auto *plugin = new TestSourcePlugin;
    plugin->setObjectName(QStringLiteral(TROVA_TEST_PLUGIN_FILE));
    return plugin;
#endif
}
#endif
