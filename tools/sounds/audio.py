"""Playing a score with FluidSynth and the General MIDI soundfont, shaping the samples, encoding
them with LAME and measuring them with FFmpeg (EBU R128 loudness, peaks): what tools/make_sounds.py
makes the sounds with and what the sound check measures them with."""
import array
import io
import math
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import wave

# MuseScore General Lite (Debian's musescore-general-soundfont-small: MIT, with public-domain and
# CC0 parts): about a quarter of the size of FluidR3 (fluid-soundfont-gm) on disk, and its piano is
# a sampled grand.
SOUNDFONT = pathlib.Path("/usr/share/sounds/sf3/MuseScore_General_Lite.sf3")
PACKAGES = "fluidsynth musescore-general-soundfont-small ffmpeg lame"


def _need(tool):
    path = shutil.which(tool)
    if not path:
        sys.exit(f"{tool} is missing (apt-get install -y {PACKAGES}, or bash tools/deps.sh build)")
    return path


def render(midi, rate, reverb=True):
    """The score's samples, mixed to mono, as floats at `rate`. FluidSynth writes 32-bit floats
    (no dither), so the same score gives the same samples on every run."""
    if not SOUNDFONT.exists():
        sys.exit(f"the soundfont {SOUNDFONT} is missing (apt-get install -y musescore-general-soundfont-small)")
    with tempfile.TemporaryDirectory() as tmp:
        mid, raw = os.path.join(tmp, "score.mid"), os.path.join(tmp, "out.raw")
        pathlib.Path(mid).write_bytes(midi)
        run = subprocess.run([_need("fluidsynth"), "-q", "-n", "-i", "-r", str(rate), "-O", "float", "-T", "raw",
                              "-E", "little", "-g", "0.5", "-o", "synth.cpu-cores=1",
                              "-o", f"synth.reverb.active={int(reverb)}", "-o", "synth.chorus.active=0",
                              "-F", raw, str(SOUNDFONT), mid], capture_output=True, check=False)
        if run.returncode != 0 or not os.path.exists(raw):
            sys.exit("fluidsynth failed: " + run.stderr.decode(errors="replace").strip())
        stereo = array.array("f")
        stereo.frombytes(pathlib.Path(raw).read_bytes())
    if sys.byteorder != "little":
        stereo.byteswap()
    return [(a + b) * 0.5 for a, b in zip(stereo[0::2], stereo[1::2])]


def wav_bytes(samples, rate):
    """16-bit mono WAV; the samples are kept within full scale (the makers leave headroom)."""
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = array.array("h", (max(-32767, min(32767, round(s * 32767))) for s in samples))
        if sys.byteorder != "little":
            frames.byteswap()
        w.writeframes(frames.tobytes())
    return buf.getvalue()


def mp3_bytes(samples, rate, kbps):
    """The samples as an MP3: mono, about `kbps` kbit/s on average (LAME's ABR), no ID3 tag, and
    LAME's header frame, which tells decoders how much of the encoder's delay and padding to trim,
    so that a sound starts at once and the music loops with no gap. LAME writes that frame only
    into a file it can seek back in (not down a pipe), and only in a frame big enough for it,
    which the average-rate mode makes whatever the rate."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.mp3")
        run = subprocess.run([_need("lame"), "--quiet", "--nohist", "-m", "m", "--abr", str(kbps), "-q", "2",
                              "--resample", str(rate / 1000), "-", out],
                             input=wav_bytes(samples, rate), capture_output=True, check=False)
        if run.returncode != 0 or not os.path.exists(out):
            sys.exit("lame failed: " + run.stderr.decode(errors="replace").strip())
        return pathlib.Path(out).read_bytes()


def _ffmpeg(data, *args):
    """FFmpeg run on a file holding `data` (bytes of an MP3 or a WAV): read from a file, not a pipe,
    it trims the end's padding too, as a browser decoding a whole download does."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "in")
        pathlib.Path(path).write_bytes(data)
        return subprocess.run([_need("ffmpeg"), "-nostdin", "-hide_banner", "-nostats", "-i", path, *args],
                              capture_output=True, check=False)


def decode(data, rate):
    """An MP3 (or WAV) file's samples, mono floats at `rate`, as FFmpeg decodes it (trimming the
    encoder's delay and padding that LAME's header records)."""
    run = _ffmpeg(data, "-v", "error", "-ac", "1", "-ar", str(rate), "-f", "f32le", "pipe:1")
    if run.returncode != 0:
        sys.exit("ffmpeg could not decode: " + run.stderr.decode(errors="replace").strip())
    out = array.array("f")
    out.frombytes(run.stdout)
    if sys.byteorder != "little":
        out.byteswap()
    return list(out)


def loudness(data):
    """(integrated loudness in LUFS, sample peak in dBFS) of a file, by FFmpeg's ebur128 filter."""
    run = _ffmpeg(data, "-af", "ebur128=peak=sample", "-f", "null", "-")
    text = run.stderr.decode(errors="replace")
    summary = text[text.rfind("Summary:"):]
    found_i = re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", summary)
    found_p = re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary)
    if run.returncode != 0 or not found_i or not found_p:
        sys.exit("ffmpeg could not measure the loudness: " + text.strip()[-400:])
    return float(found_i.group(1)), float(found_p.group(1))


def peak(samples):
    return max((abs(s) for s in samples), default=0.0)


def db(x):
    return 20 * math.log10(x) if x > 0 else -math.inf
