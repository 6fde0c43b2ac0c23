// Fuzz target: the content-roots text as scenario files and hosts send it (UTF-16LE bytes).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/file_system.hpp"

namespace {

bool stays_inside(native_string const& root) {
	if(root.empty() || root.front() == '\\')
		return false;
	size_t start = 0;
	while(start <= root.size()) {
		auto const end = std::min(root.find('\\', start), root.size());
		if(std::string_view(root).substr(start, end - start) == "..")
			return false;
		start = end + 1;
	}
	return root.find(':') == native_string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	std::string_view const bytes(reinterpret_cast<char const*>(data), size);
	fs::file_system system;
	if(!system.roots_from_utf16le(bytes)) {
		if(!system.roots().empty() || !system.ignored_paths().empty())
			__builtin_trap(); // a refused text must leave nothing behind
		return 0;
	}
	for(auto const& root : system.roots()) {
		if(!stays_inside(root))
			__builtin_trap();
	}
	// What was accepted writes a text that reads back to the same lists.
	fs::file_system again;
	if(!again.roots_from_text(system.roots_to_text()) || again.roots() != system.roots()
		|| again.ignored_paths() != system.ignored_paths())
		__builtin_trap();
	return 0;
}
