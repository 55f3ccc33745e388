#pragma once
// The question before a large purchase: what it is, what it costs, buy or not.

#include <cstdint>
#include <functional>
#include <string>

#include "game/ui/screen.h"

namespace vr {
class Label;
}

namespace game {

class ConfirmScreen : public Screen {
 public:
  explicit ConfirmScreen(LobbyUI& ui);
  void build() override;
  bool is_sheet() const override { return true; }
  const char* id() const override { return "confirm"; }

  // Asks about buying `item` for `price` gold; `buy` runs on yes.
  void ask(const std::string& item, int64_t price, std::function<void()> buy);

 private:
  vr::Label* question_ = nullptr;
  vr::Label* price_ = nullptr;
  std::function<void()> buy_;
};

}  // namespace game
