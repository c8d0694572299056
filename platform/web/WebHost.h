#pragma once

/// Ties the game to the web page it runs in, as JavaBinding does to the JVM: host calls go
/// to the page's host object (web/host.js), which is handed its two native callbacks, and
/// the record is kept in the browser's storage.

/// Installs the web host caller and the record's persistence, and gives the host object its
/// callbacks. Before the store opens.
void bindWebHost();
