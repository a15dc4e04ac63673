#pragma once

// A run's evaluation result directory as the host writes it and the
// workbench reads it: the nine files it holds, and the keys of its
// evaluation file. Shared by both sides, so that they cannot drift apart.
namespace TrovaAutoEvaluationFile {

// The nine files, in the order the workbench lists them.
inline constexpr const char *FileNames[] = {
    "车辆状态.csv", "行人状态.csv", "信号灯状态.csv", "障碍物状态.csv", "评价参与者.csv",
    "被测车轨迹.csv", "评价结果.json", "评价报告.html", "数据说明.md",
};
inline constexpr char VehicleStates[] = "车辆状态.csv";
inline constexpr char PedestrianStates[] = "行人状态.csv";
inline constexpr char LampStates[] = "信号灯状态.csv";
inline constexpr char ObstacleStates[] = "障碍物状态.csv";
inline constexpr char Participants[] = "评价参与者.csv";
inline constexpr char EgoTrajectory[] = "被测车轨迹.csv";
inline constexpr char Evaluation[] = "评价结果.json";
inline constexpr char Report[] = "评价报告.html";
inline constexpr char Description[] = "数据说明.md";

// The evaluation file's size limit (32 MiB; exactly that is accepted).
inline constexpr long long MaxEvaluationBytes = 33554432;

// A directory the host is still writing carries one of these.
inline constexpr char StagingPrefix[] = ".staging-";
inline constexpr char StagingSuffix[] = ".staging";

inline constexpr char FormatName[] = "TROVA_AUTO_EVALUATION_DIALOG_DATA";
inline constexpr int SchemaVersion = 1;
inline constexpr int ContractVersion = 3;

namespace Key {
inline constexpr char Format[] = "format";
inline constexpr char SchemaVersion[] = "schemaVersion";
inline constexpr char ContractVersion[] = "contractVersion";
inline constexpr char State[] = "state";
inline constexpr char RunId[] = "runId";
inline constexpr char GeneratedAtUtcMs[] = "generatedAtUtcMs";
inline constexpr char SourceNetFileName[] = "sourceNetFileName";
inline constexpr char SourceNetSha256[] = "sourceNetSha256";
inline constexpr char Quality[] = "quality";
inline constexpr char Summary[] = "summary";
inline constexpr char VehicleItems[] = "vehicleItems";
inline constexpr char DimensionItems[] = "dimensionItems";
inline constexpr char EventItems[] = "eventItems";
inline constexpr char InteractionItems[] = "interactionItems";
inline constexpr char SceneItems[] = "sceneItems";
inline constexpr char SceneName[] = "sceneName";
inline constexpr char SimulationStartUtcMs[] = "simulationStartUtcMs";
inline constexpr char SimulationEndUtcMs[] = "simulationEndUtcMs";
} // namespace Key

// Keys that would carry a local path: a valid file has none of them.
inline constexpr const char *PathKeys[] = {"sourceNetPath", "projectPath", "archivePath", "directory",
                                           "evaluationProfilePath"};

} // namespace TrovaAutoEvaluationFile
