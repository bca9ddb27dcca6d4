// A plain main for a fuzz target: runs its entry point once over every file named on the
// command line or found in the folders named, as libFuzzer does with -runs=0, so that every
// seed replays in the ordinary test suite with any compiler. A target reports a broken
// property by aborting; the sanitizer tree adds its own checks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> seeds;
    for (int i = 1; i < argc; ++i) {
        const fs::path path(argv[i]);
        if (!fs::is_directory(path)) {
            seeds.push_back(path);
            continue;
        }
        for (const fs::directory_entry &entry : fs::directory_iterator(path)) {
            if (entry.is_regular_file())
                seeds.push_back(entry.path());
        }
    }
    if (seeds.empty()) {
        std::cerr << "no seeds given\n";
        return 1;
    }
    std::sort(seeds.begin(), seeds.end());
    for (const fs::path &seed : seeds) {
        std::ifstream in(seed, std::ios::binary);
        const std::uintmax_t size = fs::file_size(seed);
        // Exactly the seed's size, so that the sanitizers see a read past its end.
        const auto bytes = std::make_unique<uint8_t[]>(size);
        if (!in.read(reinterpret_cast<char *>(bytes.get()), std::streamsize(size))) {
            std::cerr << "cannot read " << seed << '\n';
            return 1;
        }
        LLVMFuzzerTestOneInput(bytes.get(), size_t(size));
    }
    std::cout << "replayed " << seeds.size() << " seeds\n";
    return 0;
}
