// Numbers read from GUI element names ("input_3_lack2", "sort_by_gp12"), checked against the
// arrays they index, since mod files may name any number.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ui {

// The number written between `prefix` and `suffix` in `name`: decimal digits only, nothing else
// between them, at most `max`; none otherwise.
inline std::optional<uint32_t> number_after_prefix(std::string_view name, std::string_view prefix, std::string_view suffix,
		uint32_t max) noexcept {
	if(name.size() < prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
			name.substr(name.size() - suffix.size()) != suffix)
		return std::nullopt;
	auto const digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
	if(digits.empty())
		return std::nullopt;
	for(char c : digits) {
		if(c < '0' || c > '9')
			return std::nullopt;
	}
	uint32_t value = 0;
	auto const [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
	if(error != std::errc{} || end != digits.data() + digits.size() || value > max)
		return std::nullopt;
	return value;
}

} // namespace ui
