#include "mainwindow/WindowFinish.h"

#include "host/ZizadedeProgressBar.h"

WindowFinish::WindowFinish() = default;

WindowFinish::~WindowFinish()
{
    DropWriter();
}

void WindowFinish::StartWriter(WriterArguments arguments)
{
    callbacks_ = arguments.callbacks;
    writer_ = std::make_unique<ZizadedeProgressBar>(arguments.parent, arguments.callbacks,
                                                    arguments.imageCount, arguments.record,
                                                    arguments.registry, arguments.store, arguments.images);
    writer_->PassOver(std::move(arguments.passOver));
    disabler_.emplace(writer_.get());
    writer_->Show();
}

std::optional<std::vector<std::int32_t>> WindowFinish::TakeWriterEnd(const wxEvent& event)
{
    if (!writer_ || event.GetEventObject() != writer_.get())
        return std::nullopt;
    std::vector<std::int32_t> unwritten = writer_->GetRun().GetUnwrittenImages();
    DropWriter();
    return unwritten;
}

void WindowFinish::DropWriter()
{
    if (!writer_)
        return;
    disabler_.reset();
    writer_.reset();
    // The writer keeps the shared image buffer until it is given back, whatever comes next.
    callbacks_->releaseImageBuffer();
}
