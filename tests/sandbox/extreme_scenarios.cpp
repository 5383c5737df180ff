/*
 * Assembles two scenario JSON texts by string concatenation. The crowd's actors and timeline come
 * from loops over a table of names and a list of target indexes; the far world is a single
 * literal.
 */
#include "extreme_scenarios.h"

namespace sandbox_test {

std::string CrowdScenario() {
    const char* names[] = {"wolf",
                           "bear",
                           "a troll of the northern hills",
                           "fox",
                           "J\xC3\xB6rmungandr",
                           "deer 2",
                           "WWWWW",
                           "mudcrab",
                           "skeever",
                           "ice wraith",
                           "draugr lord",
                           "hare"};
    std::string actors;
    // Actors 0 to 11 sit 60 units apart, with x from -330 to 330 and y cycling through 900, 970
    // and 1040; actors 3 and 8 get opposite velocities along y.
    for (int i = 0; i < 12; ++i) {
        // Each entry after the first brings its own leading comma, so the joined array never ends
        // in a stray comma.
        actors += std::string(i == 0 ? "" : ",\n") + R"({"name": ")" + names[i] +
                  R"(", "position": [)" + std::to_string(-330 + i * 60) + ", " +
                  std::to_string(900 + (i % 3) * 70) + ", 0]" +
                  (i == 3 ? R"(, "velocity": [0, -120, 0])" : "") +
                  (i == 8 ? R"(, "velocity": [0, 120, 0])" : "") + "}";
    }
    // Bystanders 0 to 23 run from x = -800 to 810 in steps of 70, with y alternating between 1700
    // and 1740.
    for (int k = 0; k < 24; ++k) {
        actors += R"(,
{"name": "bystander )" +
                  std::to_string(k) + R"(", "position": [)" + std::to_string(-800 + k * 70) + ", " +
                  std::to_string(1700 + (k % 2) * 40) + R"(, 0], "exclusionTest": true})";
    }
    std::string timeline = R"({"at": 0, "type": "message"})";
    const int targets[] = {0, 4, 2, 6, 9, 10, 1, 11};
    for (int j = 0; j < 8; ++j) {
        // For j = 2, at is 100: the target changes at 1 s and the three shots follow at 1.05, 1.15
        // and 1.25 s, which to_string prints as 1.050000 and so on.
        const int at = 10 + 45 * j; // hundredths of a second
        timeline += std::string(R"(,
{"at": )") + std::to_string(at / 100.0) +
                    R"(, "type": "companion", "target": ")" + names[targets[j]] + "\"}";
        for (int r = 0; r < 3; ++r) {
            timeline += R"(,
{"at": )" + std::to_string((at + 5 + 10 * r) / 100.0) +
                        R"(, "type": "shoot"})";
        }
    }
    // A last shot with its own direction at 3.8 s, after the eighth target's shots end at 3.5 s.
    timeline += R"(,
{"at": 3.8, "type": "shoot", "direction": [1, 0.3, 0]})";
    return R"({"name": "a crowd", "duration": 5, "companion": {"target": null},
"actors": [)" +
           actors + R"(],
"timeline": [)" +
           timeline + "]}";
}

std::string FarWorldScenario() {
    return R"({"name": "far and wide", "duration": 3,
"actors": [{"name": "distant", "position": [0, 1000000, 0]},
           {"name": "aside", "position": [-700000, 0, 0], "exclusionTest": true},
           {"name": "behind", "position": [1000000, -700000, 0], "exclusionTest": true},
           {"name": "above", "position": [0, 800, 700000], "exclusionTest": true}],
"timeline": [{"at": 0, "type": "message"}, {"at": 0.1, "type": "shoot"},
             {"at": 0.5, "type": "shoot", "speed": 1000000}]})";
}

} // namespace sandbox_test
