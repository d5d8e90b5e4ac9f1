/*
 * Runs a 2D particle effect: Update hands the frame time to Simulate, which moves and expires the
 * living particles and then spawns new ones from bursts and a steady rate. Play starts or resumes
 * emission, and Stop ends it with or without removing what is still flying. The clock, the rate
 * remainder and the burst counters together describe progress through one run of `duration`, so
 * they are reset together at the start. Colour and size over life are not stored but worked out
 * from a particle's age on request.
 */
#include "engine/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/detail/EnumJson.h"

namespace engine::ui {

ENGINE_UI_ENUM_JSON(ParticleSystem::SimulationSpace, {
    {ParticleSystem::SimulationSpace::Local, "Local"},
    {ParticleSystem::SimulationSpace::World, "World"},
})

bool ReadJson(const nlohmann::json& j, MinMaxCurve& c, json::JsonReader& reader) {
    float low = 0, high = 0;
    if (j.is_number()) {
        if (!json::Read(j, high, reader)) return false;
        c = MinMaxCurve(high);
        return true;
    }
    if (!j.is_array() || j.size() != 2) return reader.Problem(Concat("expected a number or [min, max], got ", j.dump()));
    bool ok = true;
    {
        // The braces close this scope before the next index is entered.
        auto scope = reader.Index(0);
        ok = json::Read(j[0], low, reader);
    }
    {
        auto scope = reader.Index(1);
        ok = json::Read(j[1], high, reader) && ok;
    }
    // The curve is replaced only when both ends were read.
    if (ok) c = MinMaxCurve(low, high);
    return ok;
}

namespace {
// Shared by all systems without a seed of their own, so that each gets a different sequence.
uint32_t nextSeed = 0x9E3779B9u;
}

// A xorshift generator, seeded on first use. Zero marks the unseeded state and must never be a
// seed, since xorshift would stay at zero. The top 24 bits, which a float holds exactly, give a
// value from 0 to just below 1.
float ParticleSystem::Random01() {
    if (rng_ == 0) {
        rng_ = randomSeed ? randomSeed : (nextSeed += 0x6D2B79F5u);
        if (rng_ == 0) rng_ = 1;
    }
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return float(rng_ >> 8) / float(1u << 24);
}

void ParticleSystem::Play() {
    if (playing_ && !paused_) return;
    // Resuming keeps the clock, the burst counters and the particles.
    if (paused_) {
        paused_ = false;
        return;
    }
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
    delay_ = std::max(0.0f, startDelay.Evaluate(Random01()));
    burstsDone_.assign(bursts.size(), 0);
    // Runs one `duration` ahead in steps of 1/30, so the effect appears already under way; a start
    // delay would leave a gap, so it is dropped.
    if (prewarm && looping) {
        delay_ = 0;
        for (float t = 0; t < duration; t += 1.0f / 30) Simulate(1.0f / 30);
    }
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    // Simulate does nothing while paused, so particles left after a stop would otherwise hang in
    // place.
    paused_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    // At the limit the new particle is dropped and the old ones live on.
    if (int(particles_.size()) >= std::max(0, maxParticles)) return;
    Particle p;
    float arc = std::clamp(shapeArc, 0.0f, 360.0f);
    float angle = (shapeRotation + Random01() * arc) * Mathf::Deg2Rad;
    Vector2 dir{std::cos(angle), std::sin(angle)};
    // Position and velocity share one direction, so particles with a positive speed fly outwards
    // from the centre.
    p.position = dir * (shapeRadius * Random01());
    p.velocity = dir * startSpeed.Evaluate(Random01());
    // The lower bound keeps the age ratio in ColorOf and SizeOf from dividing by zero.
    p.lifetime = std::max(0.001f, startLifetime.Evaluate(Random01()));
    p.startSize = startSize.Evaluate(Random01());
    p.rotation = startRotation.Evaluate(Random01());
    p.angularVelocity = angularVelocity.Evaluate(Random01());
    p.startColor = startColor;
    // Converted once at birth, so later movement of the object does not drag the particle along.
    if (simulationSpace == SimulationSpace::World) {
        const Affine2D m = transform()->LocalToWorld();
        p.position = m.Apply(p.position);
        p.velocity = m.ApplyVector(p.velocity);
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    dt *= std::max(0.0f, simulationSpeed);
    // Particles first, so new ones start at age 0 in the frame they appear.
    float gravity = gravityModifier * 981.0f;
    // Stops at 0 so that strong drag cannot reverse the motion: drag 20 with a step of 0.1 would
    // give -1.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity = p.velocity * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_ || !emitting_) {
        // A system that has finished emitting counts as playing until its last particle is gone.
        if (playing_ && particles_.empty() && !emitting_) playing_ = false;
        return;
    }
    if (delay_ > 0) {
        delay_ -= dt;
        if (delay_ > 0) return;
        // Only the time left after the delay emits: a delay of 0.1 and a step of 0.25 leave 0.15.
        dt = -delay_;
        delay_ = 0;
    }
    float from = time_, to = time_ + dt;
    // Bursts may be edited while the system plays.
    if (burstsDone_.size() != bursts.size()) burstsDone_.resize(bursts.size(), 0);
    for (size_t i = 0; i < bursts.size(); ++i) {
        const Burst& b = bursts[i];
        // A loop, because a long step can cover several cycles. Time 1 with interval 0.5 and three
        // cycles fires at 1, 1.5 and 2, and nothing fires past `duration`.
        while (burstsDone_[i] < std::max(1, b.cycleCount)) {
            float at = b.time + float(burstsDone_[i]) * std::max(0.0f, b.repeatInterval);
            if (at > to || at > duration) break;
            Emit(b.count);
            ++burstsDone_[i];
        }
    }
    if (rateOverTime > 0) {
        // The fraction is carried over, or low rates would never emit: 10 per second at 60 frames
        // adds about 0.17 a frame, so roughly every sixth frame spawns one.
        rateCarry_ += rateOverTime * (std::min(to, duration) - from);
        int n = int(rateCarry_);
        rateCarry_ -= float(n);
        Emit(n);
    }
    time_ = to;
    if (time_ >= duration) {
        if (looping) {
            // Keeps the overshoot, so 5.02 in a run of 5 goes on at 0.02 and the loop does not
            // drift.
            time_ = std::fmod(time_, std::max(0.001f, duration));
            burstsDone_.assign(bursts.size(), 0);
        } else {
            emitting_ = false;
            time_ = duration;
        }
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // endColor is a factor on the start colour, not the final colour itself.
    return p.startColor * Color::Lerp(Color::white(), endColor, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // endSize is a factor too: size 20 with endSize 0.5 is 15 at half its life.
    return p.startSize * (1 + (endSize - 1) * t);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

// Clearing here makes the next enable start empty, and Play begins a fresh run.
void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

ENGINE_REGISTER_COMPONENT(ParticleSystem, duration, looping, startDelay, startLifetime, startSpeed, startSize,
                          startRotation, angularVelocity, startColor, gravityModifier, drag, prewarm, maxParticles, playOnAwake,
                          simulationSpace, useUnscaledTime, simulationSpeed, rateOverTime, bursts, shapeRadius,
                          shapeArc, shapeRotation, endColor, endSize, randomSeed);
ENGINE_REGISTER_COMPONENT_DERIVED(ParticleSystemRenderer, Renderer);

}  // namespace engine::ui
