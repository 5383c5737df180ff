/*
 * Checks every requested output before a run and throws an OutputError at the first problem.
 * CheckOutputs takes the outputs in order. For each named file it checks the path and its folder,
 * then compares its FileIdentity with each input's (through InputIdentity), with standard output
 * and error, and with every earlier output kept in `written`. An output of "-" gets no identity,
 * so it can clash only with another "-". When two outputs are one file, the earlier one is named
 * first.
 */
#include "sandbox/common/output_plan.h"

#include <filesystem>
#include <optional>

#include "sandbox/common/file_identity.h"
#include "sandbox/common/utf8_path.h"

namespace sandbox {
namespace {

// Gives no identity for an empty path, or when IdentityOf leaves a name or an unresolved part.
// Such an input equals no output's identity, since an output's identity is always set.
std::optional<FileIdentity> InputIdentity(const InputFile& input) {
    if (input.path.empty()) {
        return std::nullopt;
    }
    if (input.path == "-") {
        // `- < mine.json` reads mine.json
        return IdentityOfStandardStream(StandardStream::Input);
    }
    FileIdentity identity = IdentityOf(input.path);
    if (!identity.name.empty() || !identity.unresolved.empty()) {
        return std::nullopt; // no such file: nothing to overwrite
    }
    return identity;
}

// Where an output must not go, and the words for it.
struct Taken {
    std::string what;
    std::optional<FileIdentity> identity;
};

// Looked up once per check, so an output that is the file behind either stream is caught even when
// the stream is redirected.
std::vector<Taken> StandardStreams() {
    return {{"standard output", IdentityOfStandardStream(StandardStream::Output)},
            {"standard error", IdentityOfStandardStream(StandardStream::Error)}};
}

} // namespace

void CheckOutputs(const std::vector<InputFile>& inputs, const std::vector<OutputRequest>& outputs) {
    namespace fs = std::filesystem;
    const std::vector<Taken> streams = StandardStreams();
    std::vector<std::optional<FileIdentity>> written; // none for "-"
    for (const OutputRequest& output : outputs) {
        // The option and path together, such as "--svg out.svg", name the output in every message.
        const std::string named = output.option + " " + output.path;
        if (output.path.empty()) {
            throw OutputError(output.option + ": the file name is empty");
        }
        std::optional<FileIdentity> identity;
        if (output.path != "-") {
            // A failed query counts as "not a directory", so filesystem errors are dropped here
            // rather than reported.
            std::error_code ignored;
            const fs::path file = PathOf(output.path);
            if (fs::is_directory(file, ignored)) {
                throw OutputError(named + " is a directory, not a file");
            }
            // Found out now rather than after a long run: the folder it goes into must be there.
            const fs::path folder = file.parent_path();
            // An empty parent, as for a bare "out.svg", means the current folder, which needs no
            // check.
            if (!folder.empty() && !fs::is_directory(folder, ignored)) {
                throw OutputError(named + ": there is no folder " + Utf8Of(folder) +
                                  " to write it into");
            }
            if (IsDanglingLink(output.path)) {
                throw OutputError(named + " is a symbolic link to a file that does not exist: " +
                                  "a link stays a link, so point it at a file or remove it");
            }
            identity = IdentityOf(output.path);
            for (const InputFile& input : inputs) {
                if (InputIdentity(input) == identity) {
                    // An input read through "-" is named as standard input.
                    const std::string source = input.path == "-" ? "standard input" : input.path;
                    throw OutputError(named + " is " + input.what + " (" + source +
                                      "): an output never overwrites an input");
                }
            }
            for (const Taken& stream : streams) {
                if (stream.identity == identity) {
                    throw OutputError(named + " is where " + stream.what +
                                      " goes: each output needs a file of its own");
                }
            }
        }
        // written[i] belongs to outputs[i], because one entry is pushed per output in order.
        for (std::size_t i = 0; i < written.size(); ++i) {
            const bool bothStandardOutput = output.path == "-" && outputs[i].path == "-";
            if (bothStandardOutput || (identity && written[i] == identity)) {
                throw OutputError(outputs[i].option + " " + outputs[i].path + " and " + named +
                                  " are the same file: each output needs a file of its own");
            }
        }
        // Pushed even when empty for "-", which keeps the indexes of `written` and `outputs`
        // aligned.
        written.push_back(identity);
    }
}

} // namespace sandbox
