// Opening and closing one reward window: the view (a claim window's shape:
// a mask, a panel, texts, a progress bar and two buttons) built from its
// template, layered, then closed and destroyed at the end of the frame.
// Every opening builds a new object and a new view; nothing is pooled.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/frame/uiframework/ResourcesMgr.h"
#include "game/frame/uiframework/WindowRegistry.h"

namespace {

using vesk::uiframework::GameUIManager;

class BenchClaimWindow : public vesk::uiframework::WindowBase {};
UIFRAMEWORK_REGISTER_WINDOW(BenchClaimWindow);

constexpr const char* kView = R"({
 "name": "BenchClaimWindow", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
 "components": [{"type": "vesk.uiframework.UICtrlBase", "WindowPriority": 20, "m_UseMask": true}],
 "children": [{"name": "Content", "size": [900, 1100],
   "components": [{"type": "Image", "sprite": "Sprites1/white"}],
   "children": [
    {"name": "title", "pos": [0, 440], "size": [800, 90],
     "components": [{"type": "Text", "text": "Well done!", "fontSize": 58, "alignment": "MiddleCenter"}]},
    {"name": "moneyNum", "pos": [0, 200], "size": [800, 120],
     "components": [{"type": "Text", "text": "$0.25", "fontSize": 96, "alignment": "MiddleCenter"}]},
    {"name": "tipsText", "pos": [0, 40], "size": [800, 70],
     "components": [{"type": "Text", "text": "Only $9.75 to your first cash-out", "fontSize": 40,
                     "alignment": "MiddleCenter"}]},
    {"name": "slider", "pos": [0, -60], "size": [700, 40], "components": [{"type": "Image"}],
     "children": [{"name": "sliderImg", "anchorMin": [0, 0], "anchorMax": [0.3, 1], "size": [0, 0],
                   "components": [{"type": "Image"}]},
                  {"name": "sliderText", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
                   "components": [{"type": "Text", "text": "0.25/10", "fontSize": 30,
                                   "alignment": "MiddleCenter"}]}]},
    {"name": "getBtn", "pos": [0, -260], "size": [520, 150],
     "components": [{"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "label", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
                   "components": [{"type": "Text", "text": "Claim", "fontSize": 56, "alignment": "MiddleCenter"}]}]},
    {"name": "closeBtn", "pos": [400, 500], "size": [100, 100],
     "components": [{"type": "Image"}, {"type": "Button"}]}]}]
})";

void BM_OpenCloseWindow(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine::Reset();
    engine::Screen::SetResolution(1080, 1920);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "morvelith-bench-uiframework";
    std::filesystem::create_directories(dir / "UI");
    std::ofstream(dir / "UI" / "BenchClaimWindow.prefab") << kView;
    engine::Resources::AddSearchRoot(dir.string(), true);
    vesk::uiframework::ResourcesMgr::GetInstance()->SetLoadExtraPath("UI/");
    GameUIManager* ui = GameUIManager::GetInstance();
    engine::Engine::Frame(1.0f / 60.0f);
    if (!ui->OpenUI<BenchClaimWindow>() || !ui->CloseUI<BenchClaimWindow>()) {
        state.SkipWithError("the window did not open");
        return;
    }
    engine::Engine::Frame(1.0f / 60.0f);
    BENCH_COUNT_ALLOCS(state, {
        for (auto _ : state) {
            auto w = ui->OpenUI<BenchClaimWindow>();
            benchmark::DoNotOptimize(w);
            ui->CloseUI<BenchClaimWindow>();
            engine::Engine::Frame(1.0f / 60.0f);  // the view's destruction
        }
    });
    engine::Engine::Reset();
    engine::Resources::RemoveSearchRoot(dir.string());
}
BENCHMARK(BM_OpenCloseWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
