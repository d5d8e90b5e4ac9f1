/*
 * Checks the offscreen renderer by building small scenes, rendering them and reading pixels back.
 * The fixture supplies a blue camera background, one canvas and a small output, and its helpers
 * turn canvas points into output pixels. A scene change reaches the pixels only through another
 * Render, so the tests set up objects, render, then sample. The incremental tests compare the
 * reused renderer with a fresh one, so that a stale or doubly blended pixel shows as a difference;
 * the others sample points whose colour follows from the layout arithmetic.
 */
#include "engine/render/FrameRenderer.h"

#include <SDL_image.h>

#include <filesystem>

#include <functional>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/tween/ShortcutExtensions.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRenderer.h"
#include "tests/support/UiTestSupport.h"

namespace engine::render {
namespace {

using Rgba = FrameRenderer::Rgba;

// 270 x 480 output: a quarter of the 1080 x 1920 screen. Canvas point
// (x, y) from the centre lands on output pixel (135 + x / 4, 240 - y / 4).
class RenderTest : public ui::testing::UiTest {
protected:
    // The camera's blue of 0.5 comes out near 128, the value IsBackground looks for, so the two
    // must change together. The assertion is fatal: without a renderer the test body is not run.
    void SetUp() override {
        UiTest::SetUp();
        GameObject::Create("Camera")->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0.5f, 1);
        canvas = MakeCanvas("Canvas");
        out = FrameRenderer::CreateOffscreen(270, 480);
        ASSERT_NE(out, nullptr);
    }
    static int OutX(float x) { return int(135 + x / 4); }
    // Canvas y grows upwards and output rows grow downwards, hence the minus: y = 500 gives 240 -
    // 125 = row 115.
    static int OutY(float y) { return int(240 - y / 4); }
    Rgba At(float x, float y) { return out->PixelAt(OutX(x), OutY(y)); }
    // Blue may be 121 to 135, which leaves room for rounding. Full blue (255) is not background,
    // so blue widgets still count as painted.
    static bool IsBackground(Rgba p) { return p.r < 8 && p.g < 8 && p.b > 120 && p.b < 136; }
    // Pixels in a canvas rect that differ from the background.
    int Painted(float x0, float y0, float x1, float y1) {
        // Both ends are included, so a 40 x 40 canvas rect around the centre covers 11 x 11 = 121
        // pixels. Rows run from y1 to y0 because the higher canvas y has the smaller row number.
        int n = 0;
        for (int y = OutY(y1); y <= OutY(y0); ++y)
            for (int x = OutX(x0); x <= OutX(x1); ++x) n += IsBackground(out->PixelAt(x, y)) ? 0 : 1;
        return n;
    }
    // Pixels where `out` differs from a fresh renderer drawing the whole frame.
    int DiffersFromAFullFrame() {
        // A new renderer has no last frame to compare with, so its first Render draws everything
        // and serves as the reference. It reads the same live scene, which must not change between
        // the two renders.
        auto full = FrameRenderer::CreateOffscreen(out->width(), out->height());
        full->Render();
        std::vector<uint32_t> a = out->ReadPixels(), b = full->ReadPixels();
        // An unreadable or differently sized output gives -1, which fails a comparison with 0
        // instead of passing as no difference.
        if (a.size() != b.size() || a.empty()) return -1;
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    }
    GameObject* canvas = nullptr;
    std::unique_ptr<FrameRenderer> out;
};

TEST_F(RenderTest, OnlyWhatChangedIsDrawnAndTheOutputEqualsAFullFrame) {
    WriteResource("Sprites1/disc.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                  "<circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"#FFCC00\"/></svg>");
    ui::Image* tile = MakeImage("Tile", canvas, {-200, 300}, {160, 160});
    tile->sprite = ui::Sprite::Load("Sprites1/disc");
    WriteResource("Sprites1/block.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
                  "<rect width=\"30\" height=\"20\" fill=\"#FFFFFF\"/></svg>");
    ui::Image* widget = MakeImage("Widget", canvas, {250, 300}, {300, 200}, Color(0, 1, 0, 1));
    widget->sprite = ui::Sprite::Load("Sprites1/block");  // opaque: copied, not blended
    auto* group = widget->gameObject()->AddComponent<ui::CanvasGroup>();
    // Under and Over overlap, and Over is translucent: a wrong order changes the colour of the
    // overlap, and blending Over again without repainting what lies below would leave it too
    // dense.
    ui::Image* under = MakeImage("Under", canvas, {0, -300}, {400, 400}, Color(1, 1, 0, 1));
    ui::Image* over = MakeImage("Over", canvas, {100, -250}, {300, 300}, Color(0, 1, 1, 0.6f));
    ui::Image* spin = MakeImage("Spin", canvas, {-250, -650}, {200, 100}, Color(1, 0, 1, 1));
    GameObject* label = GameObject::Create("Label", canvas->transform());
    label->transform()->anchoredPosition = {0, 700};
    label->transform()->sizeDelta = {1000, 160};
    auto* text = label->AddComponent<ui::Text>();
    text->text = "Score 10";
    text->fontSize = 100;
    text->color = Color::white();
    text->alignment = ui::TextAnchor::MiddleCenter;

    ASSERT_TRUE(out->Render());
    EXPECT_EQ(out->drawnPixels(), 270 * 480) << "the first frame is drawn whole";
    EXPECT_FALSE(out->Render()) << "nothing changed: nothing drawn";
    EXPECT_EQ(out->drawCalls(), 0);

    // The changes run in order on one scene and build on each other: showing Under needs it hidden
    // before, and the widget's fade lasts to the end of the test.
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a widget's colour", [&] { widget->color = Color(0, 0, 1, 1); }},
        {"a fade", [&] { group->alpha = 0.4f; }},
        {"a tile moving by a fraction", [&] { tile->transform()->anchoredPosition += Vector2{37.5f, -21.25f}; }},
        {"a text", [&] { text->text = "Score 2140"; }},
        {"an object hidden", [&] { under->gameObject()->SetActive(false); }},
        {"an object shown", [&] { under->gameObject()->SetActive(true); }},
        {"a change of order", [&] { over->transform()->SetAsFirstSibling(); }},
        {"a rotation", [&] { spin->transform()->localEulerAngles.z = 30; }},
        {"a component disabled", [&] { over->set_enabled(false); }},
        {"the camera's colour", [&] { Camera::main()->backgroundColor = Color(0.2f, 0, 0, 1); }},
    };
    // Each change is rendered twice: the first pass must draw and match a full frame, the second
    // must find nothing left to do. The tile moves by 9.375 and 5.3125 output pixels, so its edges
    // fall between pixels.
    for (const Change& c : changes) {
        c.apply();
        EXPECT_TRUE(out->Render()) << c.what;
        EXPECT_GT(out->drawnPixels(), 0) << c.what;
        EXPECT_EQ(DiffersFromAFullFrame(), 0) << c.what;
        EXPECT_FALSE(out->Render()) << "idle after " << c.what;
    }
    // A small change redraws a small part.
    widget->color = Color(1, 0, 0, 1);
    // The widget is 75 x 50 output pixels, 3750 plus a margin, far below the limit of 129600 / 8 =
    // 16200.
    ASSERT_TRUE(out->Render());
    EXPECT_LT(out->drawnPixels(), 270 * 480 / 8);
}

// A picture first needed in a frame is rasterised at the end of that
// frame's recording; every use of it in the frame is drawn, not only the
// first (a board of like tiles, a row of like badges).
TEST_F(RenderTest, EveryUseOfAPictureNewInTheFrameIsDrawn) {
    WriteResource("Sprites1/badge.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                  "<circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"#FF2020\"/></svg>");
    const float xs[] = {-300, 0, 300};
    for (float x : xs) MakeImage("Badge", canvas, {x, 0}, {120, 120})->sprite = ui::Sprite::Load("Sprites1/badge");
    ASSERT_TRUE(out->Render());
    // Each sampled square is 121 pixels and lies wholly inside the disc, whose radius is about 14
    // output pixels.
    for (float x : xs) EXPECT_GT(Painted(x - 20, -20, x + 20, 20), 50) << "the badge at x " << x;
    EXPECT_EQ(DiffersFromAFullFrame(), 0);
}

TEST_F(RenderTest, ATweenIsDrawnEveryFrameUntilItsEnd) {
    ui::Image* tile = MakeImage("Tile", canvas, {-300, 0}, {120, 120}, Color(1, 0, 0, 1));
    out->Render();
    // Linear: it moves whole output pixels every frame (a move of less
    // than a pixel would draw the same pixels and need no drawing).
    DOAnchorPos(tile->transform(), {300, 0}, 0.5f).SetEase(Ease::Linear);
    int frames = 0, drawn = 0;
    // 600 units in half a second is 20 units a frame at 60 frames a second, or 5 output pixels, so
    // about 30 rounds are needed. The cap of 100 ends the loop if the tile never arrives.
    while (tile->transform()->anchoredPosition.x < 300 && frames < 100) {
        Engine::Frame(1.0f / 60);
        ++frames;
        drawn += out->Render() ? 1 : 0;
    }
    EXPECT_EQ(drawn, frames) << "every frame of the move shows";
    EXPECT_EQ(DiffersFromAFullFrame(), 0);
    Engine::Frame(1.0f / 60);
    EXPECT_FALSE(out->Render()) << "at its end it stands still";
}

TEST_F(RenderTest, DrawsImagesTextAndAlphaWhereTheLayoutPutsThem) {
    MakeImage("Red", canvas, {-300, 500}, {200, 200}, Color(1, 0, 0, 1));
    ui::Image* half = MakeImage("Half", canvas, {300, -500}, {200, 200}, Color(1, 1, 1, 1));
    half->gameObject()->AddComponent<ui::CanvasGroup>()->alpha = 0.5f;
    GameObject* label = GameObject::Create("Label", canvas->transform());
    label->transform()->sizeDelta = {1000, 200};
    auto* text = label->AddComponent<ui::Text>();
    text->text = "HELLO <color=#00FF00>你好</color>";
    text->fontSize = 120;
    text->color = Color::white();
    text->alignment = ui::TextAnchor::MiddleCenter;
    out->Render();

    // The square spans x from -400 to -200 and y from 400 to 600. The background samples below lie
    // 20 units beyond its edges, 5 output pixels.
    Rgba red = At(-300, 500);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    EXPECT_EQ(red.b, 0);
    EXPECT_TRUE(IsBackground(At(-300, 620)));  // just above it
    EXPECT_TRUE(IsBackground(At(-420, 500)));  // just left of it

    // White at half alpha over (0, 0, 128): about (128, 128, 191).
    Rgba h = At(300, -500);
    EXPECT_NEAR(h.r, 128, 3);
    EXPECT_NEAR(h.b, 191, 3);

    // The text has ink inside its rect, green ink on the right half (the
    // tagged Chinese part), and none outside.
    EXPECT_GT(Painted(-500, -100, 500, 100), 300);
    EXPECT_EQ(Painted(-500, 150, 500, 300), 0);
    int green = 0;
    for (int y = OutY(60); y <= OutY(-60); ++y)
        for (int x = OutX(0); x <= OutX(500); ++x) {
            Rgba p = out->PixelAt(x, y);
            // White glyphs have as much red as green and the background has hardly any green, so
            // neither passes both tests.
            green += p.g > 150 && p.r < 100 ? 1 : 0;
        }
    EXPECT_GT(green, 40);
}

TEST_F(RenderTest, FilledImagesShowTheirFillAmount) {
    auto filled = [&](const char* name, Vector2 pos, ui::Image::FillMethod m, int origin, float amount) {
        ui::Image* img = MakeImage(name, canvas, pos, {400, 400}, Color(1, 0, 0, 1));
        img->type = ui::Image::Type::Filled;
        img->fillMethod = m;
        img->fillOrigin = origin;
        img->fillAmount = amount;
        return img;
    };
    filled("Bar", {-250, 500}, ui::Image::FillMethod::Horizontal, 0, 0.25f);
    filled("Column", {250, 500}, ui::Image::FillMethod::Vertical, 1, 0.5f);
    filled("Dial", {0, -300}, ui::Image::FillMethod::Radial360, 2, 0.25f);  // from the top, clockwise
    out->Render();
    // The bar runs from x = -450 to -50, so a quarter fill ends at -350: the sample at -400 is
    // inside it, the one at -150 outside.
    EXPECT_EQ(At(-250 - 150, 500).r, 255);  // the left quarter of the bar
    EXPECT_TRUE(IsBackground(At(-250 + 100, 500)));
    EXPECT_EQ(At(250, 500 + 100).r, 255);  // the top half of the column
    EXPECT_TRUE(IsBackground(At(250, 500 - 100)));
    // A quarter turn clockwise from the top covers what is right of and above the centre. One
    // sample sits in that quarter, the other two in the empty quarters on either side of it.
    EXPECT_EQ(At(100, -300 + 100).r, 255);  // the top-right quarter of the dial
    EXPECT_TRUE(IsBackground(At(-100, -300 + 100)));
    EXPECT_TRUE(IsBackground(At(100, -300 - 100)));
}

TEST_F(RenderTest, SlicedImagesKeepTheirBorders) {
    WriteResource("Sprites1/frame.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" data-border=\"20 20 20 20\">"
                  "<rect width=\"100\" height=\"100\" fill=\"#FF0000\"/>"
                  "<rect x=\"20\" y=\"20\" width=\"60\" height=\"60\" fill=\"#0000FF\"/></svg>");
    ui::SpritePtr frame = ui::Sprite::Load("Sprites1/frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->border.left, 20);
    ui::Image* sliced = MakeImage("Sliced", canvas, {0, 400}, {800, 400});
    sliced->sprite = frame;
    sliced->type = ui::Image::Type::Sliced;
    ui::Image* plain = MakeImage("Stretched", canvas, {0, -400}, {800, 400});
    plain->sprite = frame;
    out->Render();
    // 10 and 40 units in from the left edge, halfway up.
    EXPECT_GT(At(-390, 400).r, 200);
    // Both images begin at x = -400. Sliced, the red border stays 20 wide, so 40 units in is
    // already blue; stretched, 800 / 100 makes it 8 times as wide and the same x is still red.
    EXPECT_GT(At(-360, 400).b, 200);
    EXPECT_GT(At(-360, -400).r, 200);  // stretched: the border is 160 wide there
}

TEST_F(RenderTest, TextGradientTintsGlyphTopsAndBottoms) {
    GameObject* label = GameObject::Create("Label", canvas->transform());
    label->transform()->sizeDelta = {1000, 300};
    auto* text = label->AddComponent<ui::Text>();
    text->text = "HHHH";
    text->fontSize = 240;
    text->color = Color::white();
    text->alignment = ui::TextAnchor::MiddleCenter;
    text->vertexGradient = true;
    text->gradientTop = Color(1, 0, 0, 1);
    text->gradientBottom = Color(0, 0, 1, 1);
    out->Render();
    // Average ink colour of the upper and the lower third of the glyph box.
    auto inkBalance = [&](float y0, float y1) {
        // Plain sums suffice, as only the sign is tested: untinted white ink would add equally to
        // both and cancel out.
        long red = 0, blue = 0;
        for (int y = OutY(y1); y <= OutY(y0); ++y)
            for (int x = OutX(-400); x <= OutX(400); ++x) {
                Rgba p = out->PixelAt(x, y);
                if (IsBackground(p)) continue;
                red += p.r;
                blue += p.b;
            }
        return red - blue;
    };
    EXPECT_GT(inkBalance(40, 110), 0);
    EXPECT_LT(inkBalance(-110, -40), 0);
}

TEST_F(RenderTest, SortingDecidesWhatIsOnTopAndTheScreenIsLetterboxed) {
    // A canvas at order 5, a scene sprite at order 2 (drawn through the
    // camera, one world unit per reference pixel) and a later canvas at 0.
    GameObject* top = MakeCanvas("Top", 0, 5);
    MakeImage("Blue", top, {0, 0}, {200, 200}, Color(0, 0, 1, 1));
    auto* sprite = GameObject::Create("Praise")->AddComponent<ui::SpriteRenderer>();
    sprite->sprite = ui::Sprite::Create("plain", {400, 400});
    sprite->color = Color(1, 0, 0, 1);
    sprite->sortingOrder = 2;
    MakeImage("Green", MakeCanvas("Later"), {0, 0}, {600, 600}, Color(0, 1, 0, 1));
    out->Render();
    // The three shapes share a centre and have half widths of 100, 200 and 300, so each sample
    // lies where one more colour is uncovered. Green was made last yet lies lowest, because its
    // canvas has order 0.
    Rgba p = At(0, 0), q = At(150, 0), g = At(250, 0);
    EXPECT_EQ(p.b, 255);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(q.r, 255);
    EXPECT_EQ(g.g, 255);
    EXPECT_EQ(g.r, 0);

    // A square output shows the portrait screen in the middle, bars beside it.
    auto square = FrameRenderer::CreateOffscreen(400, 400);
    // The scale of 400 / 1920 makes the screen 225 wide with bars of 87.5 on each side: x = 10 is
    // in a bar, x = 100 just inside the screen.
    square->Render();
    EXPECT_NEAR(square->viewportScale(), 400 / 1920.0f, 1e-6);
    Rgba bar = square->PixelAt(10, 200), inside = square->PixelAt(100, 10);
    EXPECT_EQ(bar.r + bar.g + bar.b, 0);
    EXPECT_NEAR(inside.b, 128, 1);
    Vector2 s;
    EXPECT_FALSE(square->OutputToScreen(10, 200, s));
    // The middle of the output is the middle of the screen, (540, 960). The tolerance of 3 screen
    // units is less than one output pixel, which is 4.8 units here.
    EXPECT_TRUE(square->OutputToScreen(200, 200, s));
    EXPECT_NEAR(s.x, 540, 3);
    EXPECT_NEAR(s.y, 960, 3);
}

TEST_F(RenderTest, ParticlesShowAndDrawingChangesNothingInTheGame) {
    auto* ps = GameObject::Create("Pop", canvas->transform())->AddComponent<ui::ParticleSystem>();
    ps->gameObject()->AddComponent<ui::ParticleSystemRenderer>();
    ps->playOnAwake = false;
    ps->startSpeed = 0;
    ps->startSize = 120;
    ps->shapeRadius = 0;
    ps->bursts = {ui::Burst{0, 5, 1, 0}};
    ps->Play();
    ps->Simulate(0.01f);
    Random::InitState(5);
    // A copy taken after the simulation step and the seeding, so a difference later can come only
    // from Render.
    auto before = Random::Engine();
    Vector2 pos = ps->transform()->anchoredPosition;
    out->Render();
    EXPECT_GT(Painted(-40, -40, 40, 40), 100);
    EXPECT_TRUE(Random::Engine() == before);
    EXPECT_EQ(ps->transform()->anchoredPosition, pos);
    EXPECT_EQ(ps->particleCount(), 5);

    std::string file = resourceDir + "/shot.png";
    ASSERT_TRUE(out->SavePng(file));
    // Read back by a standard decoder, the file shows the same pixels.
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Gives the loop a fixed 0xAARRGGBB layout whatever format the decoder chose. The result is a
    // new surface, so the loaded one can be freed at once.
    SDL_Surface* back = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(back->w, 270);
    ASSERT_EQ(back->h, 480);
    int differ = 0;
    for (int y = 0; y < back->h; ++y)
        for (int x = 0; x < back->w; ++x) {
            // The pitch counts bytes and may include padding, so rows are stepped by pitch / 4 and
            // not by the width.
            uint32_t p = static_cast<const uint32_t*>(back->pixels)[size_t(y) * size_t(back->pitch / 4) + size_t(x)];
            Rgba q = out->PixelAt(x, y);
            differ += uint8_t(p >> 16) != q.r || uint8_t(p >> 8) != q.g || uint8_t(p) != q.b;
        }
    EXPECT_EQ(differ, 0);
    SDL_FreeSurface(back);
}

}  // namespace
}  // namespace engine::render
