; an equ used above its definition takes its value text as an expression at
; resolution, through the equs it names; a second equ of a name is reported
	org $1000
	ldaa FWD ; @1000 => B6 10 0D
	fdb NM,C1,CH3 ; @1003 => 10 0B 00 41 10 0C
	ldaa #C1 ; @1009 => 86 41
start	nop ; @100B => A7
L	nop ; @100C => A7
FWD	equ L+1
NM	equ start
C1	equ 'A'
; a chain of three, used above the first
CH3	equ CH2+1
CH2	equ CH1
CH1	equ L-1
;---
; a definition that leads back to itself is an error at each use
	org $1000
	ldaa PING ; @1000 => B6 AA AA | error: Circular definition: PONG
	fdb PING+1 ; @1003 => 00 00 | error: Circular definition: PONG
PING	equ PONG
PONG	equ PING
SELF	equ SELF+1
	fdb SELF ; @1005 => 00 00 | error: Circular definition: SELF
;---
; a second equ of a name: the same text is silent, another is an error and
; the first value stays
	org $1000
ROMStart	EQU $4000
ROMStart	EQU $4000
X	equ 5
X	equ 6 ; error: Redefinition of symbol: X
X:	equ 5
	ldaa #X ; @1000 => 86 05
	ldd #ROMStart ; @1002 => CC 40 00
;---
; the same value in other words is no second definition
	org $1000
L	nop ; @1000 => A7
Q	equ L + 1
Q	equ L+1
B	equ A+1
A	equ 5
B	equ A+1
B	equ 7 ; error: Redefinition of symbol: B
	ldd #Q ; @1001 => CC 10 01
	ldaa #B ; @1004 => 86 06
