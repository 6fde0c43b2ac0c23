// Replays a fuzz target over its seeds in the normal build: every file named on the command line,
// and every file below each folder named there (in path order), is given to the target once. A
// target that traps or crashes on a seed fails the run, and so does a seed set that is empty or
// missing, so that a target that no longer runs cannot pass unnoticed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size);

namespace {

namespace fsys = std::filesystem;

bool add_inputs(fsys::path const& p, std::vector<fsys::path>& out) {
	std::error_code ec;
	if(fsys::is_regular_file(p, ec)) {
		out.push_back(p);
		return true;
	}
	if(!fsys::is_directory(p, ec))
		return false;
	for(auto it = fsys::recursive_directory_iterator(p, ec); !ec && it != fsys::recursive_directory_iterator(); it.increment(ec))
		if(it->is_regular_file(ec))
			out.push_back(it->path());
	return !ec;
}

} // namespace

int main(int argc, char** argv) {
	if(argc < 2) {
		std::fprintf(stderr, "usage: %s <seed file or folder>...\n", argv[0]);
		return 2;
	}
	std::vector<fsys::path> inputs;
	for(int i = 1; i < argc; ++i) {
		if(!add_inputs(argv[i], inputs)) {
			std::fprintf(stderr, "%s: no seeds at %s\n", argv[0], argv[i]);
			return 1;
		}
	}
	std::sort(inputs.begin(), inputs.end());
	if(inputs.empty()) {
		std::fprintf(stderr, "%s: the seed folders hold no files\n", argv[0]);
		return 1;
	}
	for(auto const& p : inputs) {
		std::ifstream in(p, std::ios::binary);
		std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		if(!in.eof() && in.fail()) {
			std::fprintf(stderr, "%s: cannot read %s\n", argv[0], p.c_str());
			return 1;
		}
		// An empty input still gets a valid pointer, as the fuzzer gives it.
		uint8_t const none = 0;
		(void)LLVMFuzzerTestOneInput(bytes.empty() ? &none : bytes.data(), bytes.size());
	}
	std::printf("%s: %zu seeds replayed\n", argv[0], inputs.size());
	return 0;
}
