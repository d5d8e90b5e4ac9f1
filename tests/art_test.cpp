// The game's own art and sounds: every SVG under resources/ must load and
// draw something through librsvg, the tiles must stay tellable apart, and
// every sound the game plays must have been synthesised as a sane WAV file.
#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Width and height keep the file's natural size, while the other fields are measured on the
// drawing, which may be smaller.
struct Picture {
    double width = 0, height = 0;
    double opaqueShare = 0;           // share of pixels with alpha >= 50%
    double meanSaturation = 0;        // over those pixels, 0..1
    std::array<double, 3> paintRgb{};  // mean of the coloured ones (not white or grey), 0..255
};

// Draws the file at its natural size (capped for the background) and sums
// up what came out. nullopt with a message when librsvg refuses it.
std::optional<Picture> Render(const fs::path& file, std::string& error) {
    // GLib wants the error pointer null going in; an error it sets belongs to the caller, so each
    // failing path copies the message and then frees it.
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &err);
    if (!handle) {
        error = err ? err->message : "cannot open";
        if (err) g_error_free(err);
        return std::nullopt;
    }
    Picture p;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &p.width, &p.height)) {
        error = "no width/height in pixels";
        g_object_unref(handle);
        return std::nullopt;
    }
    // Only shrinks, never enlarges: 1080 x 1920 gives 540 / 1920 = 0.28125 and draws at 304 x 540,
    // while a 100 px tile stays at 100. The floor of 1 below keeps a very thin picture from
    // rounding to an empty surface.
    const double scale = std::min(1.0, 540.0 / std::max(p.width, p.height));
    const int w = std::max(1, int(std::lround(p.width * scale)));
    const int h = std::max(1, int(std::lround(p.height * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, double(w), double(h)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    // No early return here: the surface, context and handle must still be released, so the failure
    // is turned into nullopt after the cleanup.
    if (!ok) {
        error = err ? err->message : "render failed";
        if (err) g_error_free(err);
    }
    // Cairo may hold back drawing, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The stride is in bytes and may include padding, so rows are stepped by it and not by w * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    long opaque = 0, painted = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // ARGB32 is one native-endian 32-bit value per pixel with alpha in the top byte, so
            // shifts work on either byte order.
            uint32_t px = row[x];
            double a = (px >> 24) / 255.0;
            // Alpha 128 is the lowest that counts (128 / 255 = 0.502). Skipping the rest leaves
            // out soft edges and keeps the division by a below from meeting zero.
            if (a < 0.5) continue;
            ++opaque;
            // Premultiplied: undo before averaging.
            double rgb[3] = {((px >> 16) & 0xff) / a, ((px >> 8) & 0xff) / a, (px & 0xff) / a};
            double hi = std::max({rgb[0], rgb[1], rgb[2]}), lo = std::min({rgb[0], rgb[1], rgb[2]});
            // The spread between channels relative to the brightest: (200, 100, 50) gives 150 /
            // 200 = 0.75. Black has hi = 0 and counts as unsaturated.
            double saturation = hi > 0 ? (hi - lo) / hi : 0;
            p.meanSaturation += saturation;
            // A pale highlight such as (255, 200, 200) has saturation 0.22: it counts in the mean
            // saturation but does not wash out the paint colour.
            if (saturation > 0.4) {
                ++painted;
                for (int c = 0; c < 3; ++c) p.paintRgb[c] += rgb[c];
            }
        }
    }
    // With nothing opaque or nothing coloured, the sums stay at zero instead of becoming NaN.
    if (opaque > 0) p.meanSaturation /= double(opaque);
    if (painted > 0)
        for (double& c : p.paintRgb) c /= double(painted);
    p.opaqueShare = double(opaque) / (double(w) * h);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    if (!ok) return std::nullopt;
    return p;
}

fs::path Sprites() { return fs::path(MORVELITH_RESOURCE_DIR) / "Sprites1"; }

// A failure is recorded here with its reason, but the empty result is still returned, so callers
// must test it before dereferencing.
std::optional<Picture> RenderSprite(const std::string& name) {
    std::string error;
    auto p = Render(Sprites() / (name + ".svg"), error);
    EXPECT_TRUE(p) << name << ": " << error;
    return p;
}

TEST(ArtSprites, EverySvgLoadsAndDrawsSomething) {
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(MORVELITH_RESOURCE_DIR)) {
        if (entry.path().extension() != ".svg") continue;
        ++count;
        std::string error;
        auto p = Render(entry.path(), error);
        ASSERT_TRUE(p) << entry.path() << ": " << error;
        EXPECT_GT(p->width, 0) << entry.path();
        EXPECT_GT(p->height, 0) << entry.path();
        EXPECT_GT(p->opaqueShare, 0.01) << entry.path() << " draws (almost) nothing";
    }
    // An empty resource directory would otherwise pass without checking a picture.
    EXPECT_GT(count, 0);
}

TEST(ArtSprites, EveryNameTheGameLoadsExists) {
    const char* names[] = {
        "r", "g", "b", "v", "y", "s", "star",
        "prop_random", "prop_selectColor", "prop_popOne", "prop_coinAdd",
        "BgMusic_True", "BgMusic_False", "Shake_True", "Shake_False", "KeypadTone_True", "KeypadTone_False",
        "bg", "cloud1", "cloud2", "window_frame", "button_green", "button_orange", "button_blue",
        "button_close", "coin", "gift", "setting", "progress_bg", "progress_fill", "hint_hand", "hint_ring",
        "white", "title", "panel", "cursor",
    };
    for (const char* n : names) EXPECT_TRUE(fs::exists(Sprites() / (std::string(n) + ".svg"))) << n;
}

// The board lays tiles out on a 104 px pitch and the background fills the
// 1080 x 1920 reference screen; other sizes would show gaps or overlaps.
TEST(ArtSprites, BoardPicturesHaveTheLayoutSizes) {
    for (const char* n : {"r", "g", "b", "v", "y", "s"}) {
        auto p = RenderSprite(n);
        ASSERT_TRUE(p);
        // Exact comparison works because the size is taken before any scaling.
        EXPECT_EQ(p->width, 100) << n;
        EXPECT_EQ(p->height, 100) << n;
    }
    auto bg = RenderSprite("bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->width, 1080);
    EXPECT_EQ(bg->height, 1920);
    EXPECT_GT(bg->opaqueShare, 0.99) << "the background must cover the screen";
}

TEST(ArtSprites, TileColoursAreFarApart) {
    const char* tiles[] = {"r", "g", "b", "v", "y", "s"};
    std::map<std::string, std::array<double, 3>> mean;
    for (const char* t : tiles) {
        auto p = RenderSprite(t);
        ASSERT_TRUE(p);
        EXPECT_GT(p->opaqueShare, 0.8) << t << ": a tile fills its cell";
        // A tile with no coloured pixel would be stored as black (0, 0, 0).
        mean[t] = p->paintRgb;
    }
    // Starting j after i compares each pair once: six tiles make 15 pairs.
    for (size_t i = 0; i < std::size(tiles); ++i)
        for (size_t j = i + 1; j < std::size(tiles); ++j) {
            const auto& a = mean[tiles[i]];
            const auto& b = mean[tiles[j]];
            double d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                 (a[2] - b[2]) * (a[2] - b[2]));
            // The limit is strict: two colours that differ by 70 in one channel and match in the
            // others fail.
            EXPECT_GT(d, 70) << tiles[i] << " and " << tiles[j] << " look too much alike";
        }
}

TEST(ArtSprites, OffSwitchesAreGreyedOut) {
    for (const char* s : {"BgMusic", "Shake", "KeypadTone"}) {
        auto on = RenderSprite(std::string(s) + "_True");
        auto off = RenderSprite(std::string(s) + "_False");
        ASSERT_TRUE(on && off);
        // The gap must exceed 0.2: with the on picture at 0.6, the off one has to be below 0.4.
        EXPECT_LT(off->meanSaturation + 0.2, on->meanSaturation) << s;
    }
}

// --- sounds ------------------------------------------------------------------

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// A file that can't be opened leaves the buffer empty and is reported as not being RIFF/WAVE.
std::optional<Wav> ReadWav(const fs::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // WAV numbers are little-endian: bytes 44 AC read as 0xAC44 = 44100. Neither helper checks
    // bounds, so the size checks must come before each use.
    auto u16 = [&](size_t o) { return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8; };
    auto u32 = [&](size_t o) { return u16(o) | u16(o + 2) << 16; };
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    Wav w;
    bool fmt = false, data = false;
    // Walks the chunks in whatever order they come; unknown ones are stepped over.
    for (size_t o = 12; o + 8 <= b.size();) {
        std::string id(b.begin() + o, b.begin() + o + 4);
        size_t size = u32(o + 4), body = o + 8;
        if (body + size > b.size()) {
            error = "chunk " + id + " runs past the end";
            return std::nullopt;
        }
        // The fields read end at byte 16 of the body, so a shorter chunk is ignored and later
        // reported as missing.
        if (id == "fmt " && size >= 16) {
            w.format = int(u16(body));
            w.channels = int(u16(body + 2));
            w.rate = int(u32(body + 4));
            w.bits = int(u16(body + 14));
            fmt = true;
        } else if (id == "data") {
            // Samples are taken as 16-bit whatever the header says; the caller checks the bit
            // depth. An odd last byte is dropped: size 5 gives two samples.
            for (size_t i = 0; i + 1 < size; i += 2) w.samples.push_back(int16_t(u16(body + i)));
            data = true;
        }
        // Chunks are padded to an even length that the size leaves out: a body at 20 with size 5
        // is followed by a chunk at 26.
        o = body + size + (size & 1);
    }
    if (!fmt || !data) {
        error = "missing fmt or data chunk";
        return std::nullopt;
    }
    return w;
}

const char* const kSounds[] = {
    "按钮", "setting_click", "openPanel", "星星出现动画", "item_click", "ui_ButtonDefault", "coin1",
    "Props_random", "Props_changeColor", "effect_great", "effect_excellent", "effect_amazing", "end",
    "达到目标分", "item_metoer", "stageClear", "get_coins", "coin", "clickButton", "getReward",
    "redWheelitem", "redComing", "背景",
};

fs::path SoundFile(const std::string& name) {
    return fs::path(MORVELITH_GENERATED_DIR) / "Sounds" / (name + ".wav");
}

TEST(ArtSounds, EverySoundIsAMonoPcmWavOfSensibleLength) {
    for (const char* name : kSounds) {
        SCOPED_TRACE(name);
        // The looping sound gets its own length limits and a seam check in place of the
        // silent-ends check.
        const bool loop = std::string(name) == "背景";
        std::string error;
        auto w = ReadWav(SoundFile(name), error);
        ASSERT_TRUE(w) << SoundFile(name) << ": " << error;
        EXPECT_EQ(w->format, 1);
        EXPECT_EQ(w->channels, 1);
        EXPECT_EQ(w->bits, 16);
        EXPECT_TRUE(w->rate == 44100 || w->rate == 22050) << w->rate;
        ASSERT_GT(w->rate, 0);
        // Sample count over rate is the length only for one channel, as expected above.
        double seconds = double(w->samples.size()) / w->rate;
        if (loop) {
            EXPECT_GE(seconds, 16.0);
            EXPECT_LE(seconds, 24.0);
        } else {
            EXPECT_GE(seconds, 0.03);
            EXPECT_LE(seconds, 3.0);
        }
        int peak = 0;
        // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
        for (int16_t s : w->samples) peak = std::max(peak, std::abs(int(s)));
        // The floor of 1 keeps silence from taking the logarithm of zero; it gives about -90 dB
        // and fails as too quiet. The accepted peaks run from about 11630 to 30930.
        double peakDb = 20 * std::log10(std::max(1, peak) / 32767.0);
        EXPECT_GT(peakDb, -9.0) << "too quiet";
        EXPECT_LT(peakDb, -0.5) << "no headroom";
        // Stops here for an empty file, because front() and back() need a sample.
        ASSERT_GE(w->samples.size(), 2u);
        const double first = w->samples.front() / 32767.0, last = w->samples.back() / 32767.0;
        if (loop) {
            // A loop may start at any level as long as its end meets its start, within about 1638
            // of 32767.
            EXPECT_LT(std::fabs(last - first), 0.05) << "the loop jumps at its seam";
        } else {
            EXPECT_LT(std::fabs(first), 0.02) << "clicks at the start";
            EXPECT_LT(std::fabs(last), 0.02) << "clicks at the end";
        }
    }
}

TEST(ArtSounds, NoTwoSoundsAreTheSame) {
    std::map<std::vector<int16_t>, std::string> seen;
    for (const char* name : kSounds) {
        std::string error;
        auto w = ReadWav(SoundFile(name), error);
        ASSERT_TRUE(w) << name << ": " << error;
        // The samples are the key, so emplace refuses a repeat and returns the earlier entry,
        // whose name goes into the message. The sample rate is not compared.
        auto [it, fresh] = seen.emplace(w->samples, name);
        EXPECT_TRUE(fresh) << name << " is a copy of " << it->second;
    }
}

}  // namespace
