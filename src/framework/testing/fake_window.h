// A window without GTK, for tests of the dispatcher and the services.
#pragma once

#include <string>

#include "framework/window.h"

namespace vandrel::test_support {

class FakeWindow final : public Window {
 public:
  const std::string& label() const override { return label_; }
  GtkWindow* gtk_window() const override { return nullptr; }
  WebKitWebView* web_view() const override { return nullptr; }
  bool set_icon(GdkPixbuf*) override { return false; }

 private:
  std::string label_ = "main";
};

}  // namespace vandrel::test_support
