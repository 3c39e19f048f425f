// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class LocalServer;

// The tills under faults run on a private server and data of their own: killing a server risks
// its data (crash recovery has been seen to give up on the benchmark's big seeded folder), so
// the benchmark's own server and data are never touched by that run. The folder is made afresh
// and holds only what the tills need: their customers, nothing unpaid, and the articles a sale
// scans.
//
// While open, the program's settings and its connection (Module1) point at this server. The end
// stops the server, removes the folder and points the settings back at the benchmark's folder;
// the connection is then closed, to be opened again on the benchmark's own server.
class FaultsData {
public:
    // `folder`: made afresh, removed at the end. `benchFolder`: the one to point back at.
    FaultsData(const QString& folder, const QString& benchFolder);
    ~FaultsData();
    FaultsData(const FaultsData&) = delete;
    FaultsData& operator=(const FaultsData&) = delete;

    // Starts the server on a new folder, opens the connection and writes the rows. Throws DbError
    // or std::runtime_error; the end still cleans up.
    void open();

    LocalServer& server() { return *server_; }
    QString folder() const { return folder_; }

private:
    void seed();

    QString folder_;
    QString benchFolder_;
    std::unique_ptr<LocalServer> server_;
};
