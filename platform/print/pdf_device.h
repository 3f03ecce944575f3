#pragma once
// A device that makes each job a PDF document in memory (A4 portrait, quarter-inch margins) and
// hands it on when the job ends.
#include <QByteArray>
#include <functional>
#include <memory>

#include "painter_device.h"

class QBuffer;
class QPdfWriter;

namespace print {

class PdfDevice : public PainterDevice {
  public:
    using JobDone = std::function<void(const QByteArray& pdf)>;
    explicit PdfDevice(JobDone jobDone);
    ~PdfDevice() override;

    double printableWidth() const override;
    double printableHeight() const override;
    void startJob() override;
    void pageBreak() override;
    void endJob() override;
    void abortJob() override;

  private:
    JobDone jobDone_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QPdfWriter> writer_;
};

} // namespace print
