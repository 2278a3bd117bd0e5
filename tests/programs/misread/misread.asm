* misread: words that look like numbers but are symbols, arithmetic after a
* symbol, 0x numbers, equates used above their definitions, and an equate
* defined twice alike
RAMSTART equ	$1000
ROMStart EQU	$4000		; as the register include defines it

	org	RAMSTART
BCDC	ds.b	3		; hex-digit labels in RAM: $1000
BCD1	ds.b	1		; $1003
buf	ds	0x10		; 0x count: 16 bytes
ACC	ds.w	1		; $1014

ROMStart EQU	$4000		; defined again with the same text: no diagnostic
	org	ROMStart
* hex-digit labels are labels, before and after their definition
start	ldy	#BCDC		; CD 10 00
	staa	BCD1		; 7A 10 03, not $BCD1
	ldd	ACC		; FC 10 14
	ldaa	BCDC+2		; label with a tail: B6 10 02
	jmp	Add2		; used above its definition
Add2:	ldaa	CH		; reads as $C with an h suffix; a label ahead: extended
	ldab	#3
EACH	decb
	bne	EACH		; branch back to a hex-digit label
	bra	ACH		; and ahead to one
ACH	jmp	Add2		; used below its definition
	ldaa	#ff		; names nothing: still $FF
* arithmetic after a symbol
	ldx	#start+1+1	; start+2
	ldd	start+1-1	; start
	ldy	#start+0x10	; start+16
	ldx	endl-start,x	; a distance: its shortest form, 9 bits: EE E0
* 0x numbers
	ldaa	#0x1F		; 86 1F
	ldab	0x1F		; direct page: D6 1F
	ldaa	0x1F,x		; 9-bit offset: A6 E0 1F
	ldd	#0x100*2	; CC 02 00
HX	equ	0x20
	ldaa	#HX		; 86 20
* equates used above their definitions
	ldaa	FWD		; L+1, extended
	ldaa	#C1		; 'A' = $41, not $C1
	ldaa	SMALL		; a symbol: extended B6 00 40 though it fits the direct page
	bra	*

CH	fdb	endl-start	; difference
	fdb	start+endl	; sum of two labels
	fdb	start+2+3	; start+5
	fdb	start+10h	; h suffix after a symbol: start+16
	fdb	NM		; equate of a label, defined below
	fdb	beef		; names nothing: $BEEF
	fcb	0x1F		; 1F
	fdb	0x1F00		; 1F 00
L	nop
FWD	equ	L+1
NM	equ	start
C1	equ	'A'
SMALL	equ	$40
endl:
	org	$FFFE
	dw	start
