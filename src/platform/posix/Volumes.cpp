#include "platform/Volumes.h"

namespace zelvo {

namespace {
class PosixVolumes : public VolumeSource {
 public:
  std::vector<std::string> Candidates() override { return {"/"}; }
  bool DiskInDrive(const std::string&) override { return true; }
  DriveType TypeOf(const std::string&) override { return DriveType::Fixed; }
};
}  // namespace

std::string DriveRoot(const std::string& drive) {
  if (!drive.empty() && drive.back() == '/') return drive;
  return drive + '/';
}

std::unique_ptr<VolumeSource> CreateSystemVolumeSource() { return std::make_unique<PosixVolumes>(); }

}  // namespace zelvo
