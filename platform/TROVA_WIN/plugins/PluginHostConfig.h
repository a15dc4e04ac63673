#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The configuration CorvexFactory::build reads: a JSON object whose members
// say what the host does once built.
//   "netFile"    text: the network file to open;
//   "showWindow" bool: whether the main window shows (true when absent);
//   "runSeconds" number above 0: run the network's traffic that long in
//                simulated seconds, as fast as it goes (needs "netFile");
//   "seed"       integer of 0 or more: that run's random seed, in place of
//                the network's own (needs "runSeconds");
//   "quitAtEnd"  bool: once the run has ended (or at once, without a run),
//                close the host and quit the application.
namespace PluginHostKey {
inline constexpr char NetFile[] = "netFile";
inline constexpr char ShowWindow[] = "showWindow";
inline constexpr char RunSeconds[] = "runSeconds";
inline constexpr char Seed[] = "seed";
inline constexpr char QuitAtEnd[] = "quitAtEnd";
} // namespace PluginHostKey

struct PluginHostConfig
{
    QString netFile;
    bool showWindow = true;
    // Simulated seconds; none without a run.
    std::optional<int> runSeconds;
    std::optional<qint64> seed;
    bool quitAtEnd = false;
    // The object it was read from.
    QJsonObject json;

    // The configuration the object gives; false with the reason in `error`
    // when a member is unknown, of the wrong kind or out of range.
    static bool read(const QJsonObject &object, PluginHostConfig *config, QString *error);
};
