// A small text key store for the interface reader tests, standing in for the state's.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "parsing/interface/gfx_context.hpp"

namespace test_support {

class test_keys : public parsers::text_key_source {
public:
	uint32_t add_key_win1252(std::string_view text) override {
		if(auto it = keys.find(std::string(text)); it != keys.end())
			return it->second;
		auto key = uint32_t(buffer.size() + 1);
		buffer.insert(buffer.end(), text.begin(), text.end());
		buffer.push_back('\0');
		keys.emplace(std::string(text), key);
		return key;
	}
	uint16_t name_to_font_id(std::string_view name) override {
		if(auto it = fonts.find(std::string(name)); it != fonts.end())
			return it->second;
		auto id = uint16_t(fonts.size() + 1);
		fonts.emplace(std::string(name), id);
		return id;
	}
	// The program's fonts are told apart from the game's by a "program:" before their names.
	uint16_t program_font_id(std::string_view name) override {
		return name_to_font_id("program:" + std::string(name));
	}
	std::string_view text(uint32_t key) const {
		if(key == 0 || key > buffer.size())
			return {};
		return std::string_view(buffer.data() + key - 1);
	}

	std::vector<char> buffer;
	std::map<std::string, uint32_t> keys;
	std::map<std::string, uint16_t> fonts;
};

} // namespace test_support
