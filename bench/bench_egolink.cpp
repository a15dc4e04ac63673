// The external-ego link's round: from a frame of the run handed to the link
// to the control frame that answers it taken by the host (handed on to the
// vehicle, which the next step boundary applies), with the sample
// controller of examples/ on loopback; against the floor, a bare TCP echo
// round trip of the same number of bytes over loopback to a Python echo
// server, in the same run. Prints the medians and their ratio.

#include "BenchSupport.h"
#include "DrivenVehicles.h"
#include "EgoPerception.h"
#include "EgoProtocol.h"
#include "HostEgoLink.h"
#include "SimulationFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The link and the echo floor each run this many rounds, one after the other and never
// overlapping, so both medians rest on equally many samples.
constexpr int Rounds = 500;
constexpr int Objects = 20;

// Binding to port 0 lets the system pick a free port, which the READY line reports. The flush
// matters because Python buffers output to a pipe, and the line would otherwise stay unseen. The
// server takes one connection and ends when that peer closes.
const char EchoServer[] = R"(
import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(1)
print("READY %d" % s.getsockname()[1], flush=True)
c, _ = s.accept()
c.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
while True:
    data = c.recv(65536)
    if not data:
        break
    c.sendall(data)
)";

// Starts a Python program; its port once it prints "READY <port>", 0 when
// it does not.
int startPython(QProcess &process, const QStringList &arguments)
{
    // The caller owns the process, so the server keeps running after this function returns. A
    // program that cannot be started ends in the same 0 as one that stays silent.
    process.start(QStringLiteral("/usr/bin/python3"), arguments);
    // The ten seconds apply to each wait for output, not to the whole start. The wait also fails
    // once the process has exited.
    while (process.waitForReadyRead(10000)) {
        // A line that has only partly arrived stays buffered until its newline comes, so a port
        // number is never read half.
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            // "READY 40123" gives 40123. Text that is not a number gives 0, which callers already
            // treat as a failed start.
            if (line.startsWith("READY "))
                return line.mid(6).toInt();
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QProcess controller;
    const int controllerPort = startPython(
        controller, {QStringLiteral(TROVA_EXAMPLES_DIR "/external_ego_controller.py"), QStringLiteral("--port"),
                     QStringLiteral("0"), QStringLiteral("--quiet")});
    QProcess echo;
    const int echoPort = startPython(echo, {QStringLiteral("-c"), QString::fromLatin1(EchoServer)});
    if (!controllerPort || !echoPort) {
        std::fprintf(stderr, "the controller or the echo server did not start\n");
        return 1;
    }

    TROVA_NET::RoadExternalEgo record;
    record.id = 1;
    record.name = QStringLiteral("bench");
    record.remotePort = controllerPort;
    record.controlTimeoutMs = 60000;
    HostEgoLink link(record);
    HostEgoLink::RunSetup setup;
    setup.runId = QStringLiteral("bench");
    // The benchmark keeps its own hold on this object, because the timed loop asks it whether the
    // control for a step is still awaited.
    setup.vehicles = std::make_shared<TROVA_MODEL::DrivenVehicles>();
    setup.vehicleId = setup.vehicles->add({});
    int added = 0;
    setup.vehicles->take({}, &added);
    setup.routingId = 1;
    // 101 points, 10 apart, reach x = 1000. The vehicle gets no further than x = 250 in 500 steps,
    // so it stays on the route throughout.
    for (int i = 0; i <= 100; ++i) {
        EgoProtocol::RoutePoint point;
        point.pose.x = i * 10.0;
        point.pose.yaw = M_PI / 2;
        point.desiredSpeed = 15;
        setup.route.append(point);
    }
    link.attachRun(setup);
    link.open(false);
    if (!BenchSupport::waitFor([&] { return link.started(); }, 10000, 5)) {
        std::fprintf(stderr, "the link did not start: %s\n", qPrintable(link.stateItem().value("communicationStatusText").toString()));
        return 1;
    }

    // The run's frame at a step: the vehicle and the road users around it.
    const auto frameAt = [&](int step) {
        auto frame = std::make_shared<TROVA_MODEL::SimulationFrame>();
        frame->steps = step;
        frame->timeMs = step * 100;
        TROVA_MODEL::SimulationFrame::Vehicle self{};
        self.id = setup.vehicleId;
        self.length = 4.5;
        self.width = 1.9;
        // Half a metre per step of 100 ms agrees with the velocity of 5 m/s set below.
        self.position = QPointF(step * 0.5, 0);
        self.velocity = QPointF(5, 0);
        frame->vehicles.append(self);
        for (int i = 0; i < Objects; ++i) {
            TROVA_MODEL::SimulationFrame::Vehicle other = self;
            other.id = i + 10;
            // The others keep their places relative to the vehicle, 0 to 95 ahead in steps of 5
            // and 3.5 to the side, so each round carries the same scene moved along.
            other.position = QPointF(step * 0.5 + i * 5.0, 3.5);
            frame->vehicles.append(other);
        }
        return std::shared_ptr<const TROVA_MODEL::SimulationFrame>(std::move(frame));
    };
    std::vector<double> linkRounds;
    QElapsedTimer clock;
    for (int step = 1; step <= Rounds; ++step) {
        const auto frame = frameAt(step);
        // The clock starts only after the frame is built, so building it is not counted.
        clock.start();
        link.takeFrame(frame);
        if (!BenchSupport::waitFor([&] { return setup.vehicles->awaiting(step).empty(); }, 5000, 5)) {
            std::fprintf(stderr, "no control frame for perception frame %d\n", step);
            return 1;
        }
        linkRounds.push_back(clock.nsecsElapsed() / 1000.0);
    }
    EgoPerception::Frame sent;
    EgoPerception::of(*frameAt(1), setup.vehicleId, &sent);
    // The frame of step 1 alone fixes the echo's payload size for all its rounds.
    const int frameBytes = EgoProtocol::perception({}, sent.ego, sent.objects, sent.lamps).size();

    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(echoPort));
    if (!socket.waitForConnected(5000))
        return 1;
    // Together with TCP_NODELAY in the server this turns off Nagle's delay in both directions,
    // which would otherwise inflate the floor.
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QByteArray payload(frameBytes, 'x');
    std::vector<double> echoRounds;
    for (int i = 0; i < Rounds; ++i) {
        clock.start();
        socket.write(payload);
        qint64 received = 0;
        BenchSupport::waitFor(
            [&] {
                // TCP may deliver the echo in pieces, so the bytes are summed until the whole
                // payload is back.
                received += socket.readAll().size();
                return received >= payload.size();
            },
            5000, 5);
        echoRounds.push_back(clock.nsecsElapsed() / 1000.0);
    }
    controller.kill();
    echo.kill();
    controller.waitForFinished();
    echo.waitForFinished();

    const double linkMedian = BenchSupport::median(linkRounds);
    const double echoMedian = BenchSupport::median(echoRounds);
    std::printf("perception frame of %d bytes (%d objects), %d rounds each\n", frameBytes, Objects, Rounds);
    std::printf("link, perception sent to control taken: median %.1f us\n", linkMedian);
    std::printf("floor, bare TCP echo round trip:        median %.1f us\n", echoMedian);
    // A link median of 300 us over an echo median of 100 us prints 3.00; lower is better.
    std::printf("ratio: %.2f\n", linkMedian / echoMedian);
    return 0;
}
