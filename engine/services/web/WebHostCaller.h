#pragma once

/// The host-call service in a web page: methods of the page's host object
/// (`Module.larkspanHost`, web/host.js) called by name. Each method says its signature, as
/// a Java method does, and a call of another signature finds nothing.

#include "engine/services/HostCalls.h"

namespace lark {

class WebHostCaller : public HostCaller {
  public:
    HostCallResult call(const std::string& method, HostSignature signature) override;
};

}  // namespace lark
