// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/privateserver.h"

#include "server/localserver.h"

#include <QMetaObject>

PrivateServer::PrivateServer(const QString& baseDir, QObject* parent)
    : QObject(parent), context_(std::make_unique<QObject>())
{
    thread_.setObjectName(QStringLiteral("tarquel-server"));
    // The context object moves to thread_ before the thread starts, so every lambda later sent to
    // it through invokeMethod runs on the server thread and not on the caller's.
    context_->moveToThread(&thread_);
    thread_.start();
    // The server's process belongs to the thread that starts it.
    onServerThread([this, baseDir] { server_ = std::make_unique<LocalServer>(baseDir); });
}

PrivateServer::~PrivateServer()
{
    // The LocalServer, and its QProcess, are destroyed on the thread that made them. This must
    // come before quit(): once the thread's loop has ended, no blocking call would be served and
    // the caller would wait forever.
    onServerThread([this] { server_.reset(); });
    thread_.quit();
    thread_.wait();
}

template <typename Work>
void PrivateServer::onServerThread(Work work)
{
    // BlockingQueuedConnection makes the caller wait until the lambda has run. It must never be
    // called from thread_ itself, or the call would wait on itself.
    QMetaObject::invokeMethod(context_.get(), work, Qt::BlockingQueuedConnection);
}

void PrivateServer::startInBackground()
{
    // Queued without blocking, so this returns at once. The outcome travels back through a second
    // queued call.
    QMetaObject::invokeMethod(context_.get(), [this] {
        const bool started = server_->start();
        const QString message = server_->errorMessage();
        // Delivered on this object's own thread; dropped if it is gone by then.
        QMetaObject::invokeMethod(this, [this, started, message] {
            if (started)
                Q_EMIT ready();
            else
                Q_EMIT failed(message);
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

bool PrivateServer::revive(QString& why)
{
    bool revived = false;
    // The lambda may capture the locals by reference because the blocking call returns only after
    // the lambda has written them.
    onServerThread([this, &revived, &why] {
        revived = server_->revive();
        why = server_->errorMessage();
    });
    return revived;
}

void PrivateServer::stop()
{
    onServerThread([this] { server_->stop(); });
}
