#include "app/game.h"

#include <filesystem>
#include <stdexcept>

#include "foundation/register_foundation_types.h"
#include "platform/asset.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/type_registry.h"

namespace {

constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

}  // namespace

void RegisterAllTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    engine::RegisterEngineTypes(registry);
    RegisterFoundationTypes(registry);
}

int RunHeadless(const AppOptions& options) {
    std::string assets = options.assetsDir.empty() ? MERGESHOT_ASSETS_DIR : options.assetsDir;
    engine::Assets::SetRoot(assets);
    engine::Resources::SetRoot((std::filesystem::path(assets) / "resources").string());
    if (!options.logFile.empty() && !engine::Log::OpenFile(options.logFile))
        throw std::runtime_error("cannot write the log file " + options.logFile);
    engine::Prefs::Open(options.dataDir);
    RegisterAllTypes();

    engine::Scene scene;
    engine::LoadScene(scene, (std::filesystem::path(assets) / "scenes" / "main.json").string());
    scene.Run(options.frames, kHeadlessFrameSeconds);
    engine::Prefs::Save();
    return 0;
}
