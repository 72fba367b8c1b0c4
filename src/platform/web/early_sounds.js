// From before main(): the browser turns the page's Ogg Vorbis sounds into the WAV files the game
// reads, on its own decoding threads, while the progress loads from storage and the game draws its
// first picture; the game is built once Module.soundsDecoded says they are done (or there is no
// decoding at all). The game's own decoder (web_sounds.h) then has only what the browser could not
// do: a browser without Vorbis, a sound it refuses, or one not done within a moment.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var FOLDER = '/assets/sounds';
  var MOMENT_MS = 1500;
  var Offline = typeof OfflineAudioContext !== 'undefined' ? OfflineAudioContext : null;
  if (!Offline) return void (Module['soundsDecoded'] = true);

  // The sample rate an Ogg Vorbis file's identification header names, 0 for anything else.
  var rateOf = function (bytes) {
    if (bytes.length < 28 || bytes[0] !== 0x4f || bytes[1] !== 0x67 || bytes[2] !== 0x67 || bytes[3] !== 0x53) return 0;
    var packet = 27 + bytes[26];
    if (bytes.length < packet + 16 || bytes[packet] !== 1) return 0;
    var rate = bytes[packet + 12] | bytes[packet + 13] << 8 | bytes[packet + 14] << 16 | bytes[packet + 15] << 24;
    return rate >= 8000 && rate <= 192000 ? rate : 0;
  };
  // 16-bit PCM RIFF WAVE of a decoded sound, its channels interleaved.
  var wavOf = function (audio) {
    var channels = audio.numberOfChannels;
    var frames = audio.length;
    var out = new DataView(new ArrayBuffer(44 + frames * channels * 2));
    var text = function (at, word) { for (var i = 0; i < 4; i++) out.setUint8(at + i, word.charCodeAt(i)); };
    text(0, 'RIFF');
    out.setUint32(4, 36 + frames * channels * 2, true);
    text(8, 'WAVE');
    text(12, 'fmt ');
    out.setUint32(16, 16, true);
    out.setUint16(20, 1, true);
    out.setUint16(22, channels, true);
    out.setUint32(24, audio.sampleRate, true);
    out.setUint32(28, audio.sampleRate * channels * 2, true);
    out.setUint16(32, channels * 2, true);
    out.setUint16(34, 16, true);
    text(36, 'data');
    out.setUint32(40, frames * channels * 2, true);
    for (var c = 0; c < channels; c++) {
      var samples = audio.getChannelData(c);
      for (var f = 0; f < frames; f++) {
        var s = Math.max(-1, Math.min(1, samples[f]));
        out.setInt16(44 + (f * channels + c) * 2, s < 0 ? s * 0x8000 : s * 0x7fff, true);
      }
    }
    return new Uint8Array(out.buffer);
  };

  var done = false;
  var finish = function () {
    if (done) return;
    done = true;
    performance.mark('mergeshot sounds decoded');
    Module['soundsDecoded'] = true;
  };
  setTimeout(finish, MOMENT_MS);
  // The runtime calls the callbacks before main() last one first: the packed files are written by
  // one that runs after this, in the same turn.
  var decodeAll = function () {
    var names = [];
    try {
      names = FS.readdir(FOLDER).filter(function (name) { return /\.ogg$/.test(name); });
    } catch (e) {
      // no sounds folder: nothing to do
    }
    var left = names.length;
    if (left === 0) return finish();
    names.forEach(function (name) {
      var ogg = FOLDER + '/' + name;
      var settle = function () { if (--left === 0) finish(); };
      try {
        var bytes = FS.readFile(ogg);
        var rate = rateOf(bytes);
        if (!rate) return settle();
        // Decoded at the file's own rate: nothing is resampled.
        new Offline(1, 1, rate).decodeAudioData(bytes.slice().buffer).then(function (audio) {
          if (done || audio.sampleRate !== rate) return;
          FS.writeFile(ogg.replace(/\.ogg$/, '.wav'), wavOf(audio));
          FS.unlink(ogg);
        }).catch(function () {}).then(settle);
      } catch (e) {
        settle();
      }
    });
  };
  Promise.resolve().then(decodeAll);
});
