// File names built from times, tags and dates.
#include "serialization/file_names.hpp"

namespace sys {

std::string timestamp_to_letters(uint64_t value) {
	std::string out(16, 'a');
	for(int i = 0; i < 16; ++i)
		out[size_t(i)] = char('a' + ((value >> (60 - 4 * i)) & 0xF));
	return out;
}

std::string development_scenario_file_name(uint64_t content_digest) {
	return development_scenario_file_prefix + timestamp_to_letters(content_digest) + ".bin";
}

std::string scenario_file_name(uint64_t timestamp, uint32_t n) {
	static constexpr char digits[] = "0123456789ABCDEF";
	std::string out;
	do {
		out += digits[timestamp & 0xF];
		timestamp >>= 4;
	} while(timestamp != 0);
	out += "-";
	out += std::to_string(n);
	out += ".bin";
	return out;
}

std::string tag_letters(uint32_t identifying_int) {
	// The tag becomes part of a file name: anything but a letter or digit is replaced so that a
	// tag can never name a folder or hide the extension.
	auto letter = [](uint32_t c) {
		bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
		return plain ? char(c) : '_';
	};
	std::string out;
	out += letter((identifying_int >> 16) & 0xFF);
	out += letter((identifying_int >> 8) & 0xFF);
	out += letter(identifying_int & 0xFF);
	return out;
}

std::string save_file_name(save_kind kind, uint64_t timestamp, std::string const& tag, int32_t year, uint32_t month,
	uint32_t day, uint32_t autosave_slot) {
	auto date = std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
	switch(kind) {
	case save_kind::autosave:
		return "autosave_" + std::to_string(autosave_slot % autosave_slot_count) + ".bin";
	case save_kind::bookmark:
		return "bookmark_" + timestamp_to_letters(timestamp) + "-" + date + ".bin";
	case save_kind::normal:
	default:
		return timestamp_to_letters(timestamp) + "-" + tag + "-" + date + ".bin";
	}
}

std::string numbered_file_name(std::string const& name, uint32_t n) {
	if(n == 0)
		return name;
	constexpr std::string_view extension = ".bin";
	auto const stem = name.ends_with(extension) ? name.size() - extension.size() : name.size();
	return name.substr(0, stem) + "-" + std::to_string(n) + name.substr(stem);
}

} // namespace sys
