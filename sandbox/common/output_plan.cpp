#include "sandbox/common/output_plan.h"

#include <unistd.h>

#include <filesystem>
#include <optional>

#include "sandbox/common/file_identity.h"

namespace sandbox {
namespace {

std::optional<FileIdentity> InputIdentity(const InputFile& input) {
    if (input.path == "-") {
        return IdentityOfDescriptor(STDIN_FILENO); // `- < mine.json` reads mine.json
    }
    FileIdentity identity = IdentityOf(input.path);
    if (!identity.name.empty() || !identity.unresolved.empty()) {
        return std::nullopt; // no such file: nothing to overwrite
    }
    return identity;
}

} // namespace

void CheckOutputs(const std::vector<InputFile>& inputs, const std::vector<OutputRequest>& outputs) {
    std::vector<FileIdentity> written;
    for (const OutputRequest& output : outputs) {
        if (output.path.empty()) {
            throw OutputError(output.option + ": the file name is empty");
        }
        std::error_code ignored;
        if (std::filesystem::is_directory(output.path, ignored)) {
            throw OutputError(output.option + " " + output.path + " is a directory, not a file");
        }
        // Found out now rather than after a long run: the folder it goes into must be there.
        const std::filesystem::path folder = std::filesystem::path(output.path).parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, ignored)) {
            throw OutputError(output.option + " " + output.path + ": there is no folder " +
                              folder.string() + " to write it into");
        }
        const FileIdentity identity = IdentityOf(output.path);
        for (const InputFile& input : inputs) {
            if (InputIdentity(input) == identity) {
                const std::string source = input.path == "-" ? "standard input" : input.path;
                throw OutputError(output.option + " " + output.path + " is " + input.what + " (" +
                                  source + "): an output never overwrites an input");
            }
        }
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (written[i] == identity) {
                throw OutputError(outputs[i].option + " " + outputs[i].path + " and " +
                                  output.option + " " + output.path +
                                  " are the same file: each output needs a file of its own");
            }
        }
        written.push_back(identity);
    }
}

} // namespace sandbox
