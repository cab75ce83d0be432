// Win32 body: to be written.
