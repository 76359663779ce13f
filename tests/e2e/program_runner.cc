/*
 * Runs a converter as a child process in a given folder, collects what it prints, its exit status
 * and its peak resident size, and builds the texts and Tracks.bin images the tests expect.
 * run_program feeds standard input from a pipe and takes standard output from a pipe, a file or a
 * pseudo-terminal, optionally putting the launcher named by TRACKS_LAUNCHER in front. ProgramTest
 * makes a fresh temporary folder for each test in SetUp and removes it with its contents in
 * TearDown; its file helpers and shared expect_ checks work inside that folder.
 */
#include "tests/e2e/program_runner.h"

#include "core/track_image.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tracks {

namespace {

std::string environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// CR LF to LF, and nothing else: a lone CR is the program's own byte.
std::string text_mode_to_lf(const std::string& text) {
  // For example "a\r\r\nb" becomes "a\r\nb": the first CR is kept because no LF follows it.
  std::string lf;
  lf.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lf += text[i];
  }
  return lf;
}

}  // namespace

std::string program_path(const std::string& name) {
  std::string dir = environment_value("TRACKS_PROGRAM_DIR");
  // The environment overrides the folder built in; the suffix is appended as given, and is nothing
  // when unset.
  if (dir.empty()) dir = TRACKS_PROGRAM_DIR;
  return dir + "/" + name + environment_value("TRACKS_PROGRAM_SUFFIX");
}

bool through_launcher() {
  return !environment_value("TRACKS_LAUNCHER").empty();
}

ProgramRun run_program(const std::string& program,
                       const std::vector<std::string>& args,
                       const std::string& workdir, const std::string& input,
                       const std::vector<std::string>& environment,
                       StandardOutput standard_output) {
  // A program may end before it has read its input (Ralder reads nothing
  // before it finds that a pipe cannot tell its position); the write then
  // fails instead of taking the tests down.
  signal(SIGPIPE, SIG_IGN);
  // out_pipe carries the program's standard output unless kFile or kTerminal replaces it; in_pipe
  // carries the input.
  int out_pipe[2];
  int in_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(in_pipe) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const std::string output_file = workdir + "/.standard-output";
  int terminal = -1;       // the terminal's controlling side
  int terminal_side = -1;  // the program's side
  if (standard_output == StandardOutput::kTerminal &&
      openpty(&terminal, &terminal_side, nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty failed");
  }
  std::vector<std::string> command;
  if (through_launcher())
    command.push_back(environment_value("TRACKS_LAUNCHER"));
  command.push_back(program);
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // A SIGPIPE set to ignored would stay ignored across exec, so the program gets the default
    // handling back.
    signal(SIGPIPE, SIG_DFL);
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    if (standard_output == StandardOutput::kFile) {
      int file = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      // Exit statuses 124 to 127 mark a failure in the child before the program starts: the output
      // file, an environment entry without '=', the folder, or exec.
      if (file < 0) _exit(124);
      dup2(file, 1);
      close(file);
    } else if (standard_output == StandardOutput::kTerminal) {
      // setsid gives the child a new session without a terminal, so that TIOCSCTTY can make the
      // pseudo-terminal its controlling one; standard input then also comes from the terminal, and
      // in_pipe goes unread.
      setsid();
      ioctl(terminal_side, TIOCSCTTY, 0);
      dup2(terminal_side, 0);
      dup2(terminal_side, 1);
      close(terminal_side);
      close(terminal);
    }
    // The child closes every pipe end it does not use as 0 or 1. The parent's read of out_pipe
    // then ends once standard output is closed, and the program sees end of input once the parent
    // closes in_pipe[1]. In kFile and kTerminal mode no writer of out_pipe is left, so the
    // parent's read returns at once.
    close(in_pipe[0]);
    close(in_pipe[1]);
    close(out_pipe[0]);
    close(out_pipe[1]);
    for (const std::string& entry : environment) {
      std::size_t equals = entry.find('=');
      if (equals == std::string::npos) _exit(125);
      setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
    }
    if (chdir(workdir.c_str()) != 0) _exit(126);
    // The kernel carries the peak resident size over the exec; start it
    // from this copy's present size so that it tells the program's own.
    int clear = open("/proc/self/clear_refs", O_WRONLY);
    if (clear >= 0) {
      ssize_t reset = write(clear, "5", 1);
      (void)reset;
      close(clear);
    }
    // The launcher is looked up on PATH; a program is run by its path.
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  // Test inputs are small enough for the pipe's buffer.
  if (!input.empty()) {
    ssize_t written = write(in_pipe[1], input.data(), input.size());
    (void)written;
  }
  close(in_pipe[1]);

  ProgramRun run;
  char buffer[4096];
  ssize_t n;
  while ((n = read(out_pipe[0], buffer, sizeof buffer)) > 0) {
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out_pipe[0]);
  int status = 0;
  struct rusage usage {};
  // Each pass reads whatever arrives within 200 ms; once the program has ended, the first quiet
  // interval ends the loop. A read of zero or an error also ends it, and the blocking wait4 then
  // collects the program if it has not yet been reaped.
  if (terminal >= 0) {
    // Helpers the program leaves behind (Wine's server) may hold the
    // terminal open: read until the program has ended and the terminal
    // stays quiet.
    close(terminal_side);
    bool ended = false;
    for (;;) {
      struct pollfd ready = {terminal, POLLIN, 0};
      if (poll(&ready, 1, 200) > 0) {
        n = read(terminal, buffer, sizeof buffer);
        if (n <= 0) break;
        run.output.append(buffer, static_cast<std::size_t>(n));
      } else if (ended) {
        break;
      }
      if (!ended) ended = wait4(pid, &status, WNOHANG, &usage) == pid;
    }
    close(terminal);
    if (!ended) wait4(pid, &status, 0, &usage);
  } else {
    wait4(pid, &status, 0, &usage);
  }
  run.peak_rss_kib = usage.ru_maxrss;
  // A program ended by a signal reports 128 plus the signal number, as a shell does: SIGSEGV, 11,
  // gives 139.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // The file's bytes replace the pipe output, which has no writer in this mode, and the file is
  // removed so that tests looking at the folder do not find it.
  if (standard_output == StandardOutput::kFile) {
    std::ifstream file(output_file, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    run.output = bytes.str();
    std::filesystem::remove(output_file);
  } else if (through_launcher()) {
    run.output = text_mode_to_lf(run.output);
  }
  return run;
}

std::string progress(const std::string& input, const std::string& output,
                     int distance) {
  // progress("walk.plt", "out.bin", 1000) gives "Input  file: walk.plt \nOutput file: out.bin
  // \nTrack breaking distance: 1000 \n", with two spaces after Input and a space before each line
  // end.
  return "Input  file: " + input + " \nOutput file: " + output +
         " \nTrack breaking distance: " + std::to_string(distance) + " \n";
}

std::string expected_image(const std::vector<ExpectedSlot>& slots) {
  TrackImage image;
  // The count is set before any slot is stored; slot i goes to index i with its codes as given.
  image.set_point_count(static_cast<std::int32_t>(slots.size()));
  for (std::size_t i = 0; i < slots.size(); ++i) {
    image.store_codes(static_cast<int>(i), slots[i].latitude_code,
                      slots[i].longitude_code, slots[i].starts_track);
  }
  return std::string(image.bytes().begin(), image.bytes().end());
}

// The first two points are close together and form track 1, and the third starts track 2, matching
// the two start lines of kThreeTracks.
const std::vector<ExpectedSlot> kThreePoints = {{448824082, 665123408, true},
                                                {448836013, 665135338, false},
                                                {453357659, 668106024, true}};

const char kThreeTracks[] =
    "Track 1 start at 55.750000 , 37.620000 \n"
    "Track 2 start at 56.000000 , 38.000000 \n";

void ProgramTest::SetUp() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "tracks-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) FAIL() << "mkdtemp failed";
  dir_ = pattern;
}

void ProgramTest::TearDown() { std::filesystem::remove_all(dir_); }

void ProgramTest::write_file(const std::string& name,
                             const std::string& bytes) const {
  std::ofstream out(path(name), std::ios::binary);
  out << bytes;
}

std::string ProgramTest::read_file(const std::string& name) const {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

ProgramRun ProgramTest::run_with_named_pipe(
    const std::string& name, const std::string& bytes,
    const std::vector<std::string>& args) const {
  std::string fifo = path(name);
  // All the bytes are written before the program runs, so they must fit one pipe buffer of 4096
  // bytes; empty bytes are refused too.
  if (bytes.empty() || bytes.size() > 4096) {
    throw std::invalid_argument("the bytes must fit a pipe's buffer");
  }
  if (mkfifo(fifo.c_str(), 0600) != 0)
    throw std::runtime_error("mkfifo failed");
  // Opened for reading and writing, the pipe takes the bytes at once and
  // stays open for writing, so that the program finds them there whenever it
  // opens the pipe.  Once it has read them all, the pipe is closed and the
  // program sees the end of its input.
  int fd = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open the named pipe");
  if (write(fd, bytes.data(), bytes.size()) !=
      static_cast<ssize_t>(bytes.size())) {
    close(fd);
    throw std::runtime_error("cannot write the named pipe");
  }
  std::atomic<bool> program_ended{false};
  // The writer holds the pipe open until the program has read every byte, the program has ended,
  // 30 seconds have passed or the ioctl fails, checking every 2 ms. Closing it then gives the
  // program end of input.
  std::thread writer([fd, &program_ended] {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int unread = 1;
    while (!program_ended && std::chrono::steady_clock::now() < deadline &&
           ioctl(fd, FIONREAD, &unread) == 0 && unread > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    close(fd);
  });
  ProgramRun result = run(args);
  // Set before the join, so that a program that ended without reading everything does not keep the
  // thread waiting out its 30 seconds.
  program_ended = true;
  writer.join();
  return result;
}

void ProgramTest::expect_input_failure(const std::string& input,
                                       const std::string& bytes, int status,
                                       const std::string& message,
                                       const std::string& label) const {
  write_file(input, bytes);
  // The earlier output must survive, so a failure at the input must come before the output is
  // opened.
  write_file("out.bin", "earlier output");
  ProgramRun run = this->run({input, "out.bin"});
  EXPECT_EQ(status, run.status) << label;
  EXPECT_EQ(progress(input, "out.bin", 1000) + message, run.output) << label;
  EXPECT_EQ("earlier output", read_file("out.bin")) << label;
}

void ProgramTest::expect_usage_for_bad_command_lines(
    const std::string& input, const std::string& usage) const {
  // No argument, an unknown switch, a switch starting with '-', a lone '/' or '-', and three file
  // names must each give status 1 and the usage text, and no output file may be made.
  const std::vector<std::vector<std::string>> cases = {
      {},           {input, "out.bin", "/x"}, {"-q5", input}, {input, "/"},
      {"-", input}, {input, "a.bin", "b.bin"}};
  for (const auto& args : cases) {
    ProgramRun run = this->run(args);
    EXPECT_EQ(1, run.status) << args.size() << " arguments";
    EXPECT_EQ(usage, run.output);
  }
  EXPECT_FALSE(exists("out.bin"));
  EXPECT_FALSE(exists("a.bin"));
  EXPECT_FALSE(exists("Tracks.bin"));
}

void ProgramTest::expect_output_failures(const std::string& input,
                                         const std::string& converted) const {
  // A folder named as the output, or a path through a missing folder, fails to open with status 2.
  // /dev/full opens, but every write to it fails for lack of space, giving status 3. Both failures
  // come after the conversion messages, so the input has been read first.
  std::filesystem::create_directory(path("folder"));
  for (const std::string& output :
       std::vector<std::string>{"folder", "no/such/out.bin"}) {
    ProgramRun run = this->run({input, output});
    EXPECT_EQ(2, run.status) << output;
    EXPECT_EQ(
        progress(input, output, 1000) + converted + "Output file open error!\n",
        run.output);
  }
  ProgramRun run = this->run({input, "/dev/full"});
  EXPECT_EQ(3, run.status);
  EXPECT_EQ(progress(input, "/dev/full", 1000) + converted +
                "Output file write error!\n",
            run.output);
}

bool ProgramTest::exists(const std::string& name) const {
  return std::filesystem::exists(path(name));
}

}  // namespace tracks
