#pragma once
// A sandbox scenario: the world at the start and a timeline of what happens in it. Built from JSON
// by ParseScenario (scenario_parser.h); every field here has passed its checks.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/game.h"

namespace sandbox {

struct PlayerSetup {
    sim::Vec3 position{};
    sim::Vec3 facing{0.0f, 1.0f, 0.0f}; // also the direction of shots and casts that name none
};

struct CompanionSetup {
    std::optional<std::string> target; // an actor's name, or no target
};

struct SpellSetup {
    std::string name;
    sim::SpellDesc desc;
};

enum class EventType { Message, Shoot, Cast, Press, Companion };

struct Event {
    EventType type = EventType::Message;
    double at = 0.0;                            // seconds of game time
    std::size_t source = 0;                     // index in the scenario's timeline, for the report
    std::uint32_t message = 6;                  // Message
    sim::Vec3 direction{};                      // Shoot, Cast
    float speed = 0.0f;                         // Shoot, Cast
    std::string caster = "player";              // Cast: "player" or an actor's name
    std::string spell;                          // Cast: a spell's name
    bool missile = true;                        // Cast: false casts without a projectile
    double hold = 0.0;                          // Press: seconds the control is held
    std::optional<std::string> companionTarget; // Companion: the new target, or none
};

// The text a scenario was read from, exactly as it was given, and its file's name: the replay page
// carries both, so that whoever has the page can save the scenario and play it again.
struct ScenarioSource {
    std::string text;
    std::string fileName; // "mine.json"; "" for standard input
};

struct Scenario {
    ScenarioSource source;
    std::string name;
    std::string description;
    double duration = 10.0;
    double timeStep = 1.0 / 60.0;
    PlayerSetup player;
    std::optional<CompanionSetup> companion; // absent: the companion plug-in is not loaded
    std::vector<sim::ActorDesc> actors;
    std::vector<std::uint32_t> unresolvedHandles; // listed handles that lead to no reference
    std::vector<SpellSetup> spells;
    std::vector<Event> timeline; // sorted by time; equal times keep the file's order
};

inline constexpr float kDefaultArrowSpeed = 3000.0f;
inline constexpr float kDefaultMissileSpeed = 1500.0f;

} // namespace sandbox
