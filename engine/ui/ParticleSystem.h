// A small particle system: bursts and a steady rate over `duration`
// (optionally looping), particles with a random lifetime, speed, size and
// rotation from a circle (or arc) around the emitter, gravity, and colour
// and size that blend toward their end values over each particle's life.
// It simulates in Update on game time, with a random stream of its own so
// effects never disturb the game's seeded random numbers; a
// ParticleSystemRenderer on the same object draws it (its material's
// texture and colour). Distances are in canvas / world units; gravity 1
// pulls at 981 units per second squared.
#pragma once
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/json/JsonMapping.h"
#include "engine/ui/Renderer.h"

namespace engine::ui {

// A constant, or a random value between two constants per particle.
struct MinMaxCurve {
    float constantMin = 0, constantMax = 0;
    MinMaxCurve() = default;
    MinMaxCurve(float v) : constantMin(v), constantMax(v) {}
    MinMaxCurve(float a, float b) : constantMin(a), constantMax(b) {}
    float constant() const { return constantMax; }
    float Evaluate(float t01) const { return constantMin + (constantMax - constantMin) * t01; }
};
// A number or [min, max].
bool ReadJson(const nlohmann::json& j, MinMaxCurve& c, json::JsonReader& reader);

// {"time": 0, "count": 20, "cycleCount": 1, "repeatInterval": 0.1}
struct Burst {
    float time = 0;
    int count = 10;
    int cycleCount = 1;
    float repeatInterval = 0.1f;
    ENGINE_JSON_FIELDS(Burst, time, count, cycleCount, repeatInterval)
};

class ParticleSystem : public Component {
public:
    enum class SimulationSpace { Local, World };

    struct Particle {
        Vector2 position, velocity;
        float age = 0, lifetime = 1;
        float startSize = 1, rotation = 0, angularVelocity = 0;
        Color startColor;
    };

    // Main
    float duration = 1;
    bool looping = false;
    bool prewarm = false;  // a looping system starts as if it had run one duration
    MinMaxCurve startDelay{0};
    MinMaxCurve startLifetime{1};
    MinMaxCurve startSpeed{300};
    MinMaxCurve startSize{40};
    MinMaxCurve startRotation{0};  // degrees
    MinMaxCurve angularVelocity{0}; // degrees per second
    Color startColor = Color::white();
    float gravityModifier = 0;
    float drag = 0;  // fraction of speed lost per second
    int maxParticles = 200;
    bool playOnAwake = true;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    float simulationSpeed = 1;
    // Emission
    float rateOverTime = 0;
    std::vector<Burst> bursts;
    // Shape: a circle arc, particles leave outward
    float shapeRadius = 0;
    float shapeArc = 360;   // degrees, starting at +x, counter-clockwise
    float shapeRotation = 0;
    // Over lifetime: colour and size multipliers go from 1 to these
    Color endColor{1, 1, 1, 0};
    float endSize = 1;
    uint32_t randomSeed = 0;  // 0: a different stream per system

    void Play();
    void Stop(bool clear = false);
    void Pause() { paused_ = true; }
    void Clear() { particles_.clear(); }
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool isAlive() const { return isEmitting() || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Colour and size of a particle now (over-lifetime blend applied).
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // Advances the simulation (Update does this every frame).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float Random01();
    void Spawn();
    std::vector<Particle> particles_;
    float time_ = 0, delay_ = 0, rateCarry_ = 0;
    std::vector<int> burstsDone_;
    bool playing_ = false, paused_ = false, emitting_ = false;
    uint32_t rng_ = 0;
};

// Draws the particles of the ParticleSystem on its object.
class ParticleSystemRenderer : public Renderer {};

}  // namespace engine::ui
