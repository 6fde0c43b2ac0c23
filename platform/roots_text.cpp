// The roots text of a content file system: ";root;root?prefix;prefix;", and its UTF-16LE form.
#include "platform/file_system.hpp"

#include <algorithm>

#include "platform/code_pages.hpp"

namespace fs {

namespace {

// Pieces of `text` between ';' separators; with `last_counts_when_empty` a trailing empty
// piece is kept (roots), else a final ';' adds nothing (prefixes).
std::vector<native_string_view> split_pieces(native_string_view text, bool last_counts_when_empty) {
	std::vector<native_string_view> out;
	size_t start = 0;
	while(true) {
		auto const end = std::min(text.find(';', start), text.size());
		if(end < text.size() || last_counts_when_empty || start < text.size())
			out.push_back(text.substr(start, end - start));
		if(end == text.size())
			break;
		start = end + 1;
	}
	return out;
}

} // namespace

native_string file_system::roots_to_text() const {
	native_string out;
	for(auto const& r : ordered_roots) {
		out += ';';
		out += r;
	}
	out += '?';
	for(auto const& p : ignored_prefixes) {
		out += p;
		out += ';';
	}
	return out;
}

bool file_system::roots_from_text(native_string_view text) {
	ordered_roots.clear();
	ignored_prefixes.clear();
	forget_listings();

	auto const question = text.find('?');
	auto const root_part = text.substr(0, question);
	if(!root_part.empty()) {
		for(auto root : split_pieces(root_part.substr(1), true)) {
			if(!add_root(root)) {
				ordered_roots.clear();
				return false;
			}
		}
	}
	if(question != native_string_view::npos) {
		for(auto prefix : split_pieces(text.substr(question + 1), false))
			add_ignored_path(prefix);
	}
	return true;
}

std::string file_system::roots_to_utf16le() const {
	return text::utf8_to_utf16le(roots_to_text());
}

bool file_system::roots_from_utf16le(std::string_view bytes) {
	return roots_from_text(text::utf16le_to_utf8(bytes));
}

} // namespace fs
