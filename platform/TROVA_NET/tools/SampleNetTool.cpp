// trova-sample-net: writes one of the sample road networks to a .trova file.

#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

using namespace TROVA_NET;

namespace {

enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

QString kindList()
{
    QStringList lines{QStringLiteral("Kinds:")};
    for (const QString &kind : RoadNetSamples::kinds())
        lines.append(QStringLiteral("  %1  %2").arg(kind, -10).arg(RoadNetSamples::description(kind)));
    return lines.join(QLatin1Char('\n'));
}

int complain(const QString &message, int code)
{
    QTextStream(stderr) << QCoreApplication::applicationName() << ": " << message << '\n';
    if (code == UsageError)
        QTextStream(stderr) << "Try '" << QCoreApplication::applicationName() << " --help'.\n";
    return code;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("trova-sample-net"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a sample road network to a .trova project file.\n\n")
                                     + kindList());
    parser.addHelpOption();
    const QCommandLineOption force({QStringLiteral("f"), QStringLiteral("force")},
                                   QStringLiteral("Replace the file if it exists."));
    parser.addOption(force);
    parser.addPositionalArgument(QStringLiteral("kind"), RoadNetSamples::kinds().join(QStringLiteral(", ")));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The .trova file to write."));

    if (!parser.parse(QCoreApplication::arguments()))
        return complain(parser.errorText(), UsageError);
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Success);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 2)
        return complain(QStringLiteral("expects a kind and a file, got %1 arguments.").arg(arguments.size()),
                        UsageError);
    const QString kind = arguments[0];
    const QString path = arguments[1];

    RoadNet net;
    if (!RoadNetSamples::build(kind, net))
        return complain(QStringLiteral("unknown kind \"%1\"; the kinds are %2.")
                            .arg(kind, RoadNetSamples::kinds().join(QStringLiteral(", "))),
                        UsageError);
    // Only a file is replaced; anything else is left to the save to refuse.
    if (QFileInfo(path).isFile() && !parser.isSet(force))
        return complain(QStringLiteral("\"%1\" already exists; --force replaces it.").arg(path), Failure);
    QString error;
    if (!RoadNetFile::save(net, path, &error))
        return complain(error, Failure);

    QTextStream(stdout) << QStringLiteral("Wrote the %1 network to %2: %3 links, %4 lanes, %5 connectors, "
                                          "%6 lane connectors, %7 signal lamps.\n")
                               .arg(kind, QFileInfo(path).absoluteFilePath())
                               .arg(net.linkCount())
                               .arg(net.laneCount())
                               .arg(net.connectorCount())
                               .arg(net.laneConnectorCount())
                               .arg(net.signalLampCount());
    return Success;
}
