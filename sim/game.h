#pragma once
// The simulated game: runtime 1.5.39 as far as the plug-in can see it. One game per process; its
// image is what the plug-in resolves as ImageBase. Tests, the sandbox and the benchmarks build a
// world through this class and drive it the way the game does: raw virtual-slot calls only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/game_layout.h"
#include "sim/image_symbol_table.h"

namespace sim {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The game functions and virtual slots the plug-in may call, as image_symbol_table.h lists them;
// each call is recorded.
enum class GameFn : std::uint8_t {
#define SIM_GAME_FN_OF_FUNCTION(fn, ...) fn,
#define SIM_GAME_FN_OF_SLOT(fn, ...) fn,
    SIM_IMAGE_SYMBOLS(SIM_GAME_FN_OF_FUNCTION, SIM_IGNORE_IMAGE_SYMBOL)
        SIM_VIRTUAL_SLOT_FUNCTIONS(SIM_GAME_FN_OF_SLOT)
#undef SIM_GAME_FN_OF_SLOT
#undef SIM_GAME_FN_OF_FUNCTION
};
// The plug-in's name of the function or slot.
const char* GameFnName(GameFn fn);

// One call of a game function or slot, with what it meant as the game saw it when it was made.
struct GameCall {
    GameFn fn;
    std::array<std::uint64_t, 5> args{};
    // The game object the call was about: the candidate of a test, the reference a handle lookup
    // found, the object whose scene node was asked for, the node searched under. Null for calls
    // about no object (form lookups, the cast, the event sources, the toggle's calls).
    const void* subject = nullptr;
    // What the game answered: 1 or 0 for a truth value, else the address it gave (the reference a
    // lookup found, the node, the form, the cast's result), 0 for none.
    std::uint64_t answer = 0;
};

// Told of each call the game records, as it is made: for a reader that wants what the calls meant
// while the objects they were about are at hand, and keeps no record of them.
class CallObserver {
public:
    virtual void Called(const GameCall& call) = 0;

protected:
    ~CallObserver() = default;
};

enum class ProjectileClass : std::uint8_t {
    Arrow,   // table A; falls under gravity
    Missile, // table B (spells); flies straight
};

struct ActorDesc {
    std::string name = "actor";
    Vec3 position{};
    Vec3 velocity{}; // straight-line motion, units per second
    std::uint8_t typeCode = 0x3E;
    bool exclusionTest = false;     // slot 153 answer: true excludes
    bool scanExclusionTest = false; // slot 94 answer: true excludes
    bool exclusionFlag = false;     // bit 0x40000 at +0x1FC
    bool eligibilityTest1 = true;   // EligibilityTest1 answer
    bool eligibilityTest2 = true;   // EligibilityTest2 answer
    std::string aimNodeName = "NPC Spine2 [Spn2]";
    float aimNodeHeight = 100.0f; // above the actor's position
    bool hasSceneNode = true;
    bool hasAimNode = true;       // a node of aimNodeName exists under the scene node
    bool hasAimEntry = true;      // the object behind the two links holds an aim entry
    bool nullAimLink = false;     // the actor's AimLink (+0x1F0) is null
    bool nullAimLinkNext = false; // Next (+0x268) of the object AimLink points to is null
    bool nullNameHolder = false;  // the aim entry's NameHolder holds null
    bool inActorList = true;
    float radius = 40.0f;  // hit radius around the body's vertical axis
    float height = 130.0f; // body from position.z to position.z + height
};

struct ProjectileDesc {
    ProjectileClass projectileClass = ProjectileClass::Arrow;
    Vec3 position{};
    Vec3 velocity{};
    std::uint32_t kind = 0x100000; // the value at +0x120
    bool hasSceneNode = true;
    float lifetime = 10.0f; // seconds before a missed projectile is retired
};

struct SpellDesc {
    std::uint32_t formId = 0x00012FCD;
    bool isSpell = true;         // RuntimeDynamicCast yields it (false: a form of another type)
    bool registered = true;      // LookupFormById finds it
    bool nullFirstLink = false;  // +0x78
    bool nullSecondLink = false; // +0xC8 of the first linked object
    // +0x82 of the second linked object
    std::uint8_t requiredByte = layout::spell_second_link::kRequiredValue;
    std::uint32_t requiredField = 1; // +0xDC of the first linked object
};

class Actor;
class Projectile;

enum class ProjectileState : std::uint8_t { Flying, Hit, Expired };

// Everything the simulation has recorded about one projectile update. What the plug-in did in it
// is known for the updates the game dispatches itself (Step, UpdateProjectile); an update through
// a raw slot call (CallProjectileSlot) records neither.
struct UpdateRecord {
    double time = 0.0; // when the update began
    Vec3 position{};   // after it
    Vec3 velocity{};
    // The plug-in steered it: it wrote the projectile's angles before handing over to the game's
    // update, as steering always does (angles the game had set aside for the update, which the
    // plug-in never reads, told apart from what it wrote).
    bool steered = false;
    // The actor whose scene node or exclusion test the plug-in consulted first in the update: its
    // target then, steered at or not. Null when it consulted none.
    const Actor* target = nullptr;
};

class Actor {
public:
    const std::string& Name() const;
    std::size_t Index() const; // in Game::Actors(): 0 is the player
    void* Reference() const;   // the game reference the plug-in sees
    std::uint32_t Handle() const;
    Vec3 Position() const;
    void SetPosition(Vec3 position); // moves the scene nodes along
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AimPoint() const;   // world position of the aim node
    void* SceneNode() const; // null when the desc says so
    void* AimNode() const;   // null when there is none
    // What the actor is now: as it was made, but for what the setters below changed since. Each
    // setter changes the description and the game's memory together.
    const ActorDesc& Desc() const;
    void SetTypeCode(std::uint8_t typeCode); // in the reference
    void SetExclusionFlag(bool set);         // in the reference's flags
    // The answers of the game's tests, which the game may change at any time.
    void SetExclusionTest(bool excludes);
    void SetScanExclusionTest(bool excludes);
    void SetEligibilityTest1(bool eligible);
    void SetEligibilityTest2(bool eligible);
    void SetAimNodeHeight(float height); // moves the aim node along

    struct Impl;
    explicit Actor(Impl& impl); // the game owns the record

private:
    Impl* impl_;
};

class Projectile {
public:
    int Id() const;
    void* Object() const;    // the game projectile the plug-in sees
    void* SceneNode() const; // null when the desc says so
    ProjectileClass Class() const;
    Vec3 Position() const;
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    float Elevation() const;
    float Heading() const;
    std::array<float, 9> Matrix() const; // the scene node's rotation; identity when it has none
    std::uint32_t Kind() const;
    ProjectileState State() const;
    const Actor* HitActor() const;
    double HitTime() const;
    int Updates() const;
    const std::vector<UpdateRecord>& Track() const;

    struct Impl;
    explicit Projectile(std::unique_ptr<Impl> impl);
    ~Projectile();

private:
    std::unique_ptr<Impl> impl_;
};

class Game {
public:
    // The process's game. Created on first use; SimulatedMainModule() hands its image out.
    static Game& Instance();

    // Back to a fresh game: the image as the game ships it (tables unpatched, read-only), an empty
    // world with only the player at the origin facing +y, no sinks attached, nothing recorded.
    void Reset();

    // --- The image -------------------------------------------------------------------------
    std::uintptr_t ImageBase() const;
    std::size_t ImageSize() const;
    // Address of slot `slot` of the virtual table at image offset `tableOffset`.
    void** TableSlot(std::uintptr_t tableOffset, std::size_t slot) const;
    // What the slot held as the game shipped it.
    void* OriginalSlotValue(std::uintptr_t tableOffset, std::size_t slot) const;
    // Win32 protection value (0x02, 0x04, 0x20, 0x40) of the page that holds `address`.
    std::uint32_t Protection(const void* address) const;
    // A copy of the image's data pages (tables, globals, descriptors) for byte comparison.
    std::vector<std::byte> SnapshotData() const;

    // --- The world -------------------------------------------------------------------------
    Actor& Player();
    Actor& AddActor(const ActorDesc& desc);
    const std::vector<Actor*>& Actors() const; // player first
    // The actor whose reference this is; null for anything else.
    const Actor* ActorOfReference(const void* reference) const;
    // Where a reference stands, as the plug-in reads it from the reference itself.
    Vec3 ReferencePosition(const void* reference) const;
    // The actor list exactly as the scan will see it (handles in order; any values allowed).
    void SetActorListHandles(std::vector<std::uint32_t> handles);
    const std::vector<std::uint32_t>& ActorListHandles() const;
    void SetSkippedHandle(std::uint32_t handle); // default: the player's handle
    // A handle that LookupRefByHandle resolves to `reference` (any pointer, for odd cases).
    std::uint32_t RegisterHandle(void* reference);

    Projectile& SpawnProjectile(const ProjectileDesc& desc);
    // Every projectile of the world, in launch order, ids counting from 1.
    const std::vector<Projectile*>& Projectiles() const;
    // Frees every projectile that is no longer flying, for a long run that keeps only what it took
    // from the updates: Projectiles() then holds the flying ones, and ids go on counting.
    void ReleaseSpentProjectiles();

    void AddSpell(const SpellDesc& desc);

    // --- Dispatch as the game does it ------------------------------------------------------
    // One update through raw slot 134 of the projectile's table; returns what the slot returned.
    std::uint64_t UpdateProjectile(Projectile& projectile, std::uint64_t value);
    // One raw slot 134 call with any object pointer (null included) on table A or B.
    std::uint64_t CallProjectileSlot(ProjectileClass table, void* object, std::uint64_t value);
    // The value GameProjectileUpdate returns for the update with value `value`.
    static std::uint64_t UpdateResultFor(std::uint64_t value);
    // What the slots as the game ships them return (never GameProjectileUpdate's result).
    static constexpr std::uint64_t kReplacedSlotResult = 0xBAD5107ull;

    // Fires a TESPlayerBowShotEvent to every attached bow-shot sink through raw slot 1, then
    // looses an arrow (table A) from the player's launch point along `direction` at `speed`.
    Projectile& ShootArrow(Vec3 direction, float speed);
    // Delivers a bow-shot event with any event pointer (null included); no arrow.
    void DispatchBowShotEvent(const void* event);
    // Fires a TESSpellCastEvent(caster, formId) to every attached spell-cast sink through raw
    // slot 1. CastSpellMissile then launches a missile (table B) from the caster.
    void CastSpell(void* caster, std::uint32_t formId);
    Projectile& CastSpellMissile(Actor& caster, std::uint32_t formId, Vec3 direction, float speed);
    void DispatchSpellCastEvent(const void* event);
    // What each sink's HandleEvent returned during the last dispatch, in attach order.
    const std::vector<std::uint32_t>& LastSinkResults() const;
    // Sends a ControlEvent through raw slot 4 of the toggle handler's table, with the handler and
    // its control data, as the game calls it.
    std::uint64_t SendControl(float pressValue, float holdTime);
    // The value GameToggleHandler returns, and ShowNotification's.
    static constexpr std::uint64_t kToggleHandlerResult = 0x70661E00C0DEull;
    static constexpr std::uint64_t kNotificationResult = 0x0000B0A7D1500000ull;
    void* ToggleHandlerObject() const;
    // The handler's data for the control: slot 4's third argument, which the game's own handler
    // reads, so a hook must hand it on as it came.
    void* ToggleControlData() const;
    void* LastControlEvent() const;

    // Whom the plug-in would steer at now: a projectile of the game's own, never launched and never
    // moved, is updated once through slot 134 of its table with nothing recorded. The actor whose
    // scene node or exclusion test the plug-in consulted, or null when it consulted none (homing
    // off, no target, a target that is no actor).
    const Actor* ProbeTarget();

    // Advances the world by one time step: actors move, then every flying projectile is updated
    // through its slot 134 (the value passed is the frame number), hits and expiry are decided.
    void Step();
    struct StepUpdate {
        Projectile* projectile;
        UpdateRecord record;
    };
    // The updates of the last Step, in the order made.
    const std::vector<StepUpdate>& LastStepUpdates() const;
    // Off: projectiles keep no Track() (a long run takes each step's updates instead).
    void SetKeepTracks(bool on);
    // Steps until `seconds` of game time have passed or no projectile is flying.
    void Run(double seconds);
    double Time() const;
    double TimeStep() const;
    void SetTimeStep(double seconds);
    std::uint64_t Frame() const;
    static constexpr float kGravity = 686.0f;      // units per second squared, on arrows
    static constexpr float kLaunchHeight = 100.0f; // projectiles leave a shooter this far up
    // Off: GameProjectileUpdate only records and returns (the floor for benchmarks).
    void SetPhysics(bool on);

    // --- What the game saw ----------------------------------------------------------------
    const std::vector<GameCall>& Calls() const;
    std::vector<GameCall> CallsOf(GameFn fn) const;
    void ClearCalls();
    // While an observer is set (not null), each call the game records goes to it instead of into
    // Calls().
    void SetCallObserver(CallObserver* observer);
    // Off for benchmarks and the allocation test: the game functions then record nothing, the
    // notification texts included, and allocate nothing.
    void SetRecording(bool on);
    const std::vector<std::string>& Notifications() const;
    void ClearNotifications();
    std::size_t AttachedSpellCastSinks() const;
    std::size_t AttachedBowShotSinks() const;
    void* EventSourceHolder() const;

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

private:
    Game();
    ~Game();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sim
