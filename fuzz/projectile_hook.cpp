// The projectile hook fed whatever a game might hold: a target of every shape (each aim link
// missing in turn, no scene node, no aim node, an empty or missing name), any type code and
// exclusion answer, positions, velocities and aim points with NaN, infinities, denormals, huge
// and tiny values, any projectile kind, homing on or off, and null projectiles.
//
// On every update: the game's update is called exactly once, last, with the same arguments, and
// its result comes back; when a gate fails nothing is written; when the hook writes, what it
// writes is finite and keeps the speed, pointing at the aim point.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_session.h"
#include "sim/game_layout.h"
#include "tests/support/bits.h"

namespace {

using fuzz::Require;
using sim::GameFn;

struct Shape {
    sim::ActorDesc desc;
    bool aimable; // every link, the name and the aim node are there
};

std::vector<Shape> Shapes() {
    std::vector<Shape> shapes(9);
    shapes[1].desc.hasSceneNode = false;
    shapes[2].desc.hasAimNode = false;
    shapes[3].desc.hasAimEntry = false;
    shapes[4].desc.nullAimLink = true;
    shapes[5].desc.nullAimLinkNext = true;
    shapes[6].desc.nullNameHolder = true;
    shapes[7].desc.aimNodeName = "";
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        shapes[i].desc.inActorList = false;
        shapes[i].aimable = i == 0 || i == 8;
    }
    return shapes;
}

struct World {
    fuzz::Session* session = nullptr;
    std::vector<sim::Actor*> targets;
    std::vector<bool> aimable;
    std::vector<sim::Projectile*> projectiles; // arrow and missile, each with and without a node
};
World world;

// Everything the hook may write, bit for bit, and what it must never write.
struct Snapshot {
    std::array<std::uint32_t, 3> velocity;
    std::uint32_t elevation;
    std::uint32_t heading;
    std::array<std::uint32_t, 9> matrix;
    std::array<std::uint32_t, 3> position;
    std::uint32_t kind;
    bool operator==(const Snapshot&) const = default;

    static Snapshot Of(const sim::Projectile& p) {
        Snapshot s{};
        using test::Bits;
        s.velocity = Bits(p.Velocity());
        s.position = Bits(p.Position());
        s.elevation = Bits(p.Elevation());
        s.heading = Bits(p.Heading());
        s.matrix = Bits(p.Matrix());
        s.kind = p.Kind();
        return s;
    }
};

bool AllFinite(const sim::Projectile& p) {
    const auto m = p.Matrix();
    bool finite =
        fuzz::IsFinite(p.Velocity()) && std::isfinite(p.Elevation()) && std::isfinite(p.Heading());
    for (float e : m) {
        finite = finite && std::isfinite(e);
    }
    return finite;
}

// Writes the projectile's fields as the game would have them.
void Place(sim::Projectile& p, FuzzedDataProvider& in) {
    namespace layout = sim::layout;
    void* object = p.Object();
    layout::Put(object, layout::projectile::kPosition, fuzz::AwkwardVector(in));
    layout::Put(object, layout::projectile::kVelocity, fuzz::AwkwardVector(in));
    layout::Put<std::uint32_t>(object, layout::projectile::kKind,
                               in.ConsumeBool() ? 0x100000u : in.ConsumeIntegral<std::uint32_t>());
    layout::Put(object, layout::projectile::kElevation, fuzz::AwkwardFloat(in));
    layout::Put(object, layout::projectile::kHeading, fuzz::AwkwardFloat(in));
}

// The checks every update must pass. `gates` says whether every gate passes for it.
void CheckUpdate(sim::Projectile& projectile, void* object, bool gates, sim::Vec3 aim,
                 std::uint64_t value, std::uint64_t result, const Snapshot& before,
                 const sim::Vec3& velocityBefore) {
    sim::Game& game = world.session->game;
    const auto& calls = game.Calls();
    int updates = 0;
    for (const sim::GameCall& call : calls) {
        updates += call.fn == GameFn::GameProjectileUpdate ? 1 : 0;
        Require(call.fn != GameFn::ReplacedSlot && call.fn != GameFn::UnexpectedSlot,
                "only the game functions and slots the hook may call");
    }
    Require(updates == 1, "the game's update runs exactly once");
    Require(calls.back().fn == GameFn::GameProjectileUpdate, "the game's update runs last");
    Require(calls.back().args[0] == reinterpret_cast<std::uintptr_t>(object) &&
                calls.back().args[1] == value,
            "the game's update gets the same arguments");
    Require(result == sim::Game::UpdateResultFor(value), "the game's result comes back");

    const Snapshot after = Snapshot::Of(projectile);
    Require(after.position == before.position && after.kind == before.kind,
            "position and kind are never written");
    // Computed as the hook does, in single precision: the offset's squared length and the speed.
    const sim::Vec3 at = projectile.Position();
    const float dx = aim.x - at.x;
    const float dy = aim.y - at.y;
    const float dz = aim.z - at.z;
    const float squared = (dx * dx + dy * dy) + dz * dz;
    const sim::Vec3 v = velocityBefore;
    const float speed = std::sqrt((v.x * v.x + v.y * v.y) + v.z * v.z);
    const bool steers =
        gates && object != nullptr && std::isnormal(squared) && std::isfinite(speed);
    if (!steers) {
        Require(after == before, "nothing is written when a gate fails or there is no direction");
        return;
    }
    Require(AllFinite(projectile), "a steered projectile holds no infinity and no NaN");
    if (speed > 1.0e-30f && speed < 1.0e30f) {
        const sim::Vec3 w = projectile.Velocity();
        const double length = std::sqrt(double(w.x) * w.x + double(w.y) * w.y + double(w.z) * w.z);
        Require(std::fabs(length - speed) <= 1.0e-5 * speed, "the speed is kept");
        const double along = (double(w.x) * dx + double(w.y) * dy + double(w.z) * dz) /
                             (length * std::sqrt(double(squared)));
        Require(along > 0.9999, "the new velocity points at the aim point");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    world.session = new fuzz::Session;
    sim::Game& game = world.session->game;
    for (const Shape& shape : Shapes()) {
        world.targets.push_back(&game.AddActor(shape.desc));
        world.aimable.push_back(shape.aimable);
    }
    for (auto projectileClass : {sim::ProjectileClass::Arrow, sim::ProjectileClass::Missile}) {
        for (bool node : {true, false}) {
            world.projectiles.push_back(
                &game.SpawnProjectile({.projectileClass = projectileClass, .hasSceneNode = node}));
        }
    }
    world.session->Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    fuzz::Session& session = *world.session;
    sim::Game& game = session.game;
    session.ResetPluginState();

    // The target: one of every shape, the player, or none.
    const auto choice = in.ConsumeIntegralInRange<std::size_t>(0, world.targets.size() + 1);
    sim::Actor* target = choice < world.targets.size()    ? world.targets[choice]
                         : choice == world.targets.size() ? &game.Player()
                                                          : nullptr;
    const bool aimable =
        target != nullptr && (choice == world.targets.size() || world.aimable[choice]);
    if (target != nullptr) {
        target->SetTypeCode(in.ConsumeBool() ? 0x3E : in.ConsumeIntegral<std::uint8_t>());
        target->SetExclusionTest(in.ConsumeBool());
        target->SetAimNodeHeight(fuzz::AwkwardFloat(in));
        target->SetPosition(fuzz::AwkwardVector(in));
    }
    session.SetTarget(target != nullptr ? target->Reference() : nullptr);
    const bool homingOff = in.ConsumeIntegralInRange(0, 7) == 0;
    if (homingOff) {
        session.Rig().SwitchHomingOff();
    }

    sim::Projectile& projectile =
        *world.projectiles[in.ConsumeIntegralInRange<std::size_t>(0, world.projectiles.size() - 1)];
    Place(projectile, in);

    const int updates = in.ConsumeIntegralInRange(1, 4);
    for (int i = 0; i < updates; ++i) {
        if (target != nullptr && in.ConsumeBool()) {
            target->SetPosition(fuzz::AwkwardVector(in)); // it moved between two updates
        }
        const bool nullProjectile = in.ConsumeIntegralInRange(0, 7) == 0;
        void* object = nullProjectile ? nullptr : projectile.Object();
        const auto table =
            in.ConsumeBool() ? sim::ProjectileClass::Arrow : sim::ProjectileClass::Missile;
        const std::uint64_t value = in.ConsumeIntegral<std::uint64_t>();
        const bool gates = !homingOff && !nullProjectile && projectile.SceneNode() != nullptr &&
                           projectile.Kind() == 0x100000 && target != nullptr &&
                           target->Desc().typeCode == 0x3E && !target->Desc().exclusionTest &&
                           aimable;
        const sim::Vec3 aim = target != nullptr ? target->AimPoint() : sim::Vec3{};
        const Snapshot before = Snapshot::Of(projectile);
        const sim::Vec3 velocity = projectile.Velocity();
        game.ClearCalls();
        const std::uint64_t result = game.CallProjectileSlot(table, object, value);
        CheckUpdate(projectile, object, gates, aim, value, result, before, velocity);
    }
    return 0;
}
