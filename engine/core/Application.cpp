/*
 * Holds process-wide launch state: the surface attributes set last, and a pointer to the newest
 * application, which the object sets and clears itself.
 */
#include "engine/core/Application.h"

namespace lark {

namespace {
GLContextAttrs g_contextAttrs;
Application* g_application = nullptr;
}  // namespace

GLView* GLView::create(const std::string& name) {
    auto* view = new GLView();
    view->name_ = name;
    view->autorelease();
    return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_contextAttrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return g_contextAttrs;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A zero or negative side leaves both the size and the policy unchanged.
    if (width <= 0 || height <= 0)
        return;
    design_ = {width, height};
    policy_ = policy;
}

Application::Application() {
    g_application = this;
}

Application::~Application() {
    // Destroying an older application must not clear the pointer to a newer one.
    if (g_application == this)
        g_application = nullptr;
}

Application* Application::getInstance() {
    return g_application;
}

}  // namespace lark
