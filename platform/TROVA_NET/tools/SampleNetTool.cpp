// trova-sample-net: writes one of the sample road networks to a .trova file.

#include "CommandLineTool.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSampleRecipe.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cmath>

using namespace TROVA_NET;
using namespace CommandLineTool;

namespace {

// Lists the kinds in two columns for the help text. The first pass finds the longest name, and the
// negative field width then pads the others on the right. With "uncontrolled-intersection" at 25
// characters, "ring" gets 21 spaces of padding before the two that separate the columns.
QString kindList()
{
    const QStringList kinds = RoadNetSamples::kinds();
    int width = 0;
    for (const QString &kind : kinds)
        width = qMax(width, int(kind.size()));
    QStringList lines{QStringLiteral("Kinds:")};
    for (const QString &kind : kinds)
        lines.append(QStringLiteral("  %1  %2").arg(kind, -width).arg(RoadNetSamples::description(kind)));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Works in stages that each end the run on failure: parse the options, turn them into a recipe,
// build the network in memory, then save it and print the report. The file is touched only in the
// save, so an error before that leaves the disk as it was. A wrong command line or recipe returns
// UsageError, a problem with the file Failure.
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
    // The last argument, the value's name, is what makes this an option that takes a value.
    // Options declared without one, such as --plan, are plain switches.
    const QCommandLineOption flow(QStringLiteral("flow"),
                                  QStringLiteral("Add vehicle types and, on every link nothing leads into, a flow of "
                                                 "<vehicles> per hour for the first hour."),
                                  QStringLiteral("vehicles"));
    parser.addOption(flow);
    const QCommandLineOption plan(QStringLiteral("plan"),
                                  QStringLiteral("Add a fixed-time signal plan to every junction with signal lamps."));
    parser.addOption(plan);
    const QCommandLineOption library(QStringLiteral("library"),
                                     QStringLiteral("Add a small scene library: folders, fragment scenes and "
                                                    "continuous scenes (the demo kinds have their own)."));
    parser.addOption(library);
    const QCommandLineOption facilities(QStringLiteral("facilities"),
                                        QStringLiteral("Add a bus line with stations, a decision point with routings "
                                                       "and flow ratios, guide arrows, dispatch points and a "
                                                       "reduce-speed area."));
    parser.addOption(facilities);
    const QCommandLineOption detectors(QStringLiteral("detectors"),
                                       QStringLiteral("Add vehicle detectors: collectors on every lane, queue counters "
                                                      "at the signal lamps and travel-time detectors on the links "
                                                      "vehicles enter by."));
    parser.addOption(detectors);
    const QCommandLineOption collectors(QStringLiteral("collectors"),
                                        QStringLiteral("Add <count> unnamed collectors spread evenly over the lanes "
                                                       "of every link."),
                                        QStringLiteral("count"));
    parser.addOption(collectors);
    const QCommandLineOption zones(QStringLiteral("zones"),
                                   QStringLiteral("Add a road-work zone, an accident zone, a limited zone and a "
                                                  "reconstruction on the links vehicles enter by."));
    parser.addOption(zones);
    const QCommandLineOption toll(QStringLiteral("toll"),
                                  QStringLiteral("Add a toll station: a toll lane with a toll point on each lane of "
                                                 "the link after the first entry, and a decision point with "
                                                 "routings to them."));
    parser.addOption(toll);
    const QCommandLineOption carPark(QStringLiteral("car-park"),
                                     QStringLiteral("Add a car park with six stalls on the last link straight on "
                                                    "from the first entry, and a decision point with a routing "
                                                    "to it."));
    parser.addOption(carPark);
    // The limits are read from the recipe, but the default of 3 is typed into the text, as are the
    // 200 metres of --spacing. The values really used come from the recipe's own fields, so a
    // change there has to be repeated here.
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("For a grid: <junctions> per side (%1 to %2; 3 by default).")
                                      .arg(RoadNetSampleRecipe::MinGridSide)
                                      .arg(RoadNetSampleRecipe::MaxGridSide),
                                  QStringLiteral("junctions"));
    parser.addOption(size);
    const QCommandLineOption spacing(QStringLiteral("spacing"),
                                     QStringLiteral("For a grid: <metres> between junctions (200 by default)."),
                                     QStringLiteral("metres"));
    parser.addOption(spacing);
    // Positional arguments are declared for the help text only; the parser does not check how many
    // were given, which is why they are counted below.
    parser.addPositionalArgument(QStringLiteral("kind"), RoadNetSamples::kinds().join(QStringLiteral(", ")));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The .trova file to write."));

    // parse() is used instead of process(), which would print the error and exit with code 1 by
    // itself. In return, --help has to be handled here too.
    if (!parser.parse(QCoreApplication::arguments()))
        return complain(parser.errorText(), UsageError);
    // Comes before the arguments are counted, so that --help works without a kind and a file.
    // showHelp() ends the process and does not return.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Success);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 2)
        return complain(QStringLiteral("expects a kind and a file, got %1 arguments.").arg(arguments.size()),
                        UsageError);
    // Taken as given; an unknown kind is found when the recipe is built.
    const QString kind = arguments[0];
    const QString path = arguments[1];
    RoadNetSampleRecipe recipe;
    recipe.kind = kind;
    // Reads an option as a number, or gives the fallback if it is absent. In that case *ok is left
    // as it was, so the caller's flag must already be true. It is, since each failed conversion
    // below returns at once.
    const auto number = [&parser](const QCommandLineOption &option, qreal fallback, bool *ok) {
        return parser.isSet(option) ? parser.value(option).toDouble(ok) : fallback;
    };
    bool isNumber = true;
    // Kept apart from the number, so that "--flow 0" still asks for flows while leaving the option
    // out does not.
    recipe.flows = parser.isSet(flow);
    recipe.vehiclesPerHour = number(flow, 0, &isNumber);
    if (!isNumber || !std::isfinite(recipe.vehiclesPerHour) || recipe.vehiclesPerHour < 0)
        return complain(
            QStringLiteral("--flow takes a number of vehicles per hour, not \"%1\".").arg(parser.value(flow)),
            UsageError);
    // Read as a real number so that "2.5" can be refused with a clear message: its floor is 2,
    // which differs. The range of 2 to 12 is not checked here but when the recipe is built.
    const qreal side = number(size, recipe.gridSide, &isNumber);
    if (!isNumber || side != std::floor(side))
        return complain(QStringLiteral("--size takes a whole number of junctions, not \"%1\".").arg(parser.value(size)),
                        UsageError);
    recipe.gridSide = int(side);
    recipe.gridSpacing = number(spacing, recipe.gridSpacing, &isNumber);
    if (!isNumber)
        return complain(QStringLiteral("--spacing takes a number of metres, not \"%1\".").arg(parser.value(spacing)),
                        UsageError);
    // Looks at whether the options were given, not at their values, so even "--size=3", the
    // default, is refused for another kind. It also comes before the kind is checked: an unknown
    // kind with --size gets this message.
    if ((parser.isSet(size) || parser.isSet(spacing)) && kind != QLatin1String("grid"))
        return complain(QStringLiteral("--size and --spacing are for the grid kind only."), UsageError);
    recipe.signalPlans = parser.isSet(plan);
    recipe.sceneLibrary = parser.isSet(library);
    recipe.facilities = parser.isSet(facilities);
    recipe.detectors = parser.isSet(detectors);
    const qreal collectorCount = number(collectors, 0, &isNumber);
    // The upper limit is included and also keeps the conversion to int below within range. "nan"
    // fails the second test, because it is not equal even to itself.
    if (!isNumber || collectorCount != std::floor(collectorCount) || collectorCount < 0 || collectorCount > 1e6)
        return complain(QStringLiteral("--collectors takes a whole number up to 1000000, not \"%1\".")
                            .arg(parser.value(collectors)),
                        UsageError);
    recipe.collectorCount = int(collectorCount);
    recipe.zones = parser.isSet(zones);
    recipe.tollStation = parser.isSet(toll);
    recipe.carPark = parser.isSet(carPark);

    // Filled by build() along with placed, which carries what was added from there to report() at
    // the end.
    RoadNet net;
    RoadNetSamplePlaced placed;
    QString error;
    // Built before the path is looked at, so an unknown kind is reported as a usage error even if
    // the file already exists.
    if (!recipe.build(net, &placed, &error))
        return complain(error, UsageError);
    // Only a file is replaced; anything else is left to the save to refuse.
    if (QFileInfo(path).isFile() && !parser.isSet(force))
        return complain(QStringLiteral("\"%1\" already exists; --force replaces it.").arg(path), Failure);
    // Handles what the check above lets through: new files, forced replacements, and paths that
    // are no regular file, such as a named pipe, which it refuses with its own message. A missing
    // folder also ends here.
    if (!RoadNetFile::save(net, path, &error))
        return complain(error, Failure);

    // The stream buffers its text and writes it out when it is destroyed on return. Nothing goes
    // to standard output before the save has succeeded, so a failed run leaves it empty.
    QTextStream out(stdout);
    out << QStringLiteral("Wrote the %1 network to %2: %3 links, %4 lanes, %5 connectors, "
                          "%6 lane connectors, %7 signal lamps.\n")
               .arg(kind, QFileInfo(path).absoluteFilePath())
               .arg(net.linkCount())
               .arg(net.laneCount())
               .arg(net.connectorCount())
               .arg(net.laneConnectorCount())
               .arg(net.signalLampCount());
    // One line for each entry the recipe returns, after the line on the network. The tests compare
    // the end of the output, so text printed after this loop would break them.
    for (const QString &line : recipe.report(net, placed))
        out << line << '\n';
    return Success;
}
