; the first file stops at its end directive
	org $1000
entry	jsr helper
	ldaa #1
	end the rest of this file is never read
	ldaa #300
	fcb 1,,2
