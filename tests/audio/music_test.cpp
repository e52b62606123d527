#include "audio/music.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using audio::Tune;

// Listening by numbers: audible, not clipping, no stuck offset, and no click where it loops.
TEST(Tune, EachIsAudibleUnclippedAndLoopsWithoutAClick) {
    constexpr int kRate = 8000;  // plenty for the figures, and quick to render
    for (Tune which : {Tune::Farm, Tune::Moon}) {
        SCOPED_TRACE(which == Tune::Farm ? "farm" : "moon");
        auto tune = audio::renderTune(which, kRate);
        ASSERT_EQ(tune.size(),
                  static_cast<size_t>(std::llround(audio::tuneSeconds(which) * kRate)));
        EXPECT_GT(audio::tuneSeconds(which), 30.0);
        double sum = 0, squares = 0, peak = 0, biggestStep = 0;
        for (size_t i = 0; i < tune.size(); ++i) {
            ASSERT_TRUE(std::isfinite(tune[i])) << i;
            sum += tune[i];
            squares += double(tune[i]) * tune[i];
            peak = std::max(peak, double(std::fabs(tune[i])));
            if (i) biggestStep = std::max(biggestStep, double(std::fabs(tune[i] - tune[i - 1])));
        }
        double rms = std::sqrt(squares / tune.size());
        EXPECT_LE(peak, 0.95);
        EXPECT_GT(rms, 0.03);
        EXPECT_LT(std::fabs(sum / tune.size()), 0.01);
        EXPECT_LE(std::fabs(tune.front() - tune.back()), biggestStep);
        // No second of silence anywhere: the tune keeps going.
        for (size_t s = 0; s + kRate <= tune.size(); s += kRate) {
            double e = 0;
            for (size_t i = s; i < s + kRate; ++i) e += double(tune[i]) * tune[i];
            EXPECT_GT(std::sqrt(e / kRate), 0.01) << "second " << s / kRate;
        }
    }
}

// Played as it is synthesised, a tune gives the rendered loop's samples from its second time
// round (the first lacks the tails of a loop before), across blocks of any size and a restart.
TEST(Tune, TheStreamPlaysTheRenderedLoop) {
    constexpr int kRate = 8000;
    for (Tune which : {Tune::Farm, Tune::Moon}) {
        SCOPED_TRACE(which == Tune::Farm ? "farm" : "moon");
        auto loop = audio::renderTune(which, kRate);
        audio::TuneStream stream(which, kRate);
        std::vector<float> played(2 * loop.size());
        stream.fill(played.data(), 1000);
        stream.restart();
        for (size_t at = 0, block = 1; at < played.size(); at += block, block = block * 3 % 997 + 1)
            stream.fill(played.data() + at, std::min(block, played.size() - at));
        double worst = 0;
        for (size_t i = 0; i < loop.size(); ++i)
            worst = std::max(worst, double(std::fabs(played[loop.size() + i] - loop[i])));
        EXPECT_LT(worst, 1e-4);
    }
}

// The moon's tune is its own piece, not the farm's at another speed: over their first ten
// seconds the two hardly correlate.
TEST(Tune, TheMoonHasItsOwnTune) {
    constexpr int kRate = 8000;
    auto farm = audio::renderTune(Tune::Farm, kRate);
    auto moon = audio::renderTune(Tune::Moon, kRate);
    EXPECT_NE(farm.size(), moon.size());
    double dot = 0, ff = 0, mm = 0;
    for (size_t i = 0; i < size_t(10 * kRate); ++i) {
        dot += double(farm[i]) * moon[i];
        ff += double(farm[i]) * farm[i];
        mm += double(moon[i]) * moon[i];
    }
    EXPECT_LT(std::fabs(dot) / std::sqrt(ff * mm), 0.2);
    EXPECT_EQ(audio::tuneOfScene(2), Tune::Moon);
    EXPECT_EQ(audio::tuneOfScene(1), Tune::Farm);
}

// The player opens its device on the first request and closes cleanly, even mid-render and
// when the scene switches tunes.
TEST(Tune, PlayerStartsSwitchesAndStopsWithoutADevice) {
    audio::Music music;  // the tests run with SDL's dummy audio driver
    EXPECT_FALSE(music.playing());
    music.setPlaying(true, Tune::Farm);
    music.setPlaying(true, Tune::Moon);
    music.setPlaying(false, Tune::Moon);
    EXPECT_FALSE(music.playing());
}

}  // namespace
